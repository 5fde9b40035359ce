#pragma once
// The platform layer: the only door from kolvaro to the machine. Window and frame, images,
// shapes, text, mouse, a single-line text field, sounds, random numbers and the on-screen
// debug text live here, named after the role they play. Only platform/*.cpp includes SDL,
// libpng or fontconfig; everything else calls these functions. TCP lives beside this in
// platform/tcp.h.
//
// Everything runs on one thread. Coordinates are pixels of the 800x600 picture, origin top-left;
// the window may be any size and the picture is scaled into it, the mouse reported in picture
// coordinates. A handle of -1 is invalid: drawing or playing it does nothing.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct Color {
    int r = 0, g = 0, b = 0;
};

// ---------------------------------------------------------------- start and stop

struct Options {
    // Dummy video and audio drivers, software renderer, no frame pacing, mouse and keys from
    // queueInput(). Used by tests; the real game runs with headless = false.
    bool headless = false;
    // Mouse and keys come from queueInput() even with a real window (the scripted runner).
    // Headless always takes its input from the script.
    bool scriptedInput = false;
    // Frames per second the present() limiter keeps: -1 is the default (60 with a window,
    // unpaced headless), 0 never waits, anything else paces to that rate.
    int frameRate = -1;
    // The window's first size. The picture keeps its 800x600 coordinates; a window larger than
    // that (or a high-density screen) draws it at twice the size, with the pictures drawn at
    // twice the size (NAME@2x.png) and text at twice the font size.
    int windowWidth = 800;
    int windowHeight = 600;
};

// Opens the window ("kolvaro", resizable, 800x600 picture) and the audio device (silence when
// there is none). False when the window cannot be made; then nothing else may be called.
bool init(const Options& options = {});
// Releases every image, sound, text field and font, and closes the window.
void shutdown();
bool isHeadless();
// The options init() was given.
const Options& options();

// ---------------------------------------------------------------- frame

// Starts a frame: handles pending window events and takes the mouse and keys. With a window it
// first sleeps until an input event arrives or a frame is due (see requestFrame); it does not
// sleep when no picture was presented since the previous call (a scene has just changed, or a
// dialog's loop begins). Headless and scripted, each call takes one frame of the script and one
// tick, and never sleeps. False once the window has been closed; stays false.
bool processMessages();
bool windowClosed();
// Handles only the window's own events (a close, a lost focus) and leaves the mouse and keys
// for the next frame; in headless mode no frame of the script is taken. Work that runs long
// inside one frame calls it now and then, so the window can still be closed. False once the
// window has been closed.
bool pumpWindowEvents();
// Asks every loop to end, as closing the window does (tests, and the scripted runner).
void requestClose();
// Ends a frame: the picture drawn since the last present is shown, scaled to the window, when it
// differs from the one shown last (or the window needs it again); an unchanged frame costs no
// drawing. A frame shown is paced by the display's vertical blank; where there is none, a 60 Hz
// limiter sleeps. No pacing headless.
void present();
// Fills the picture with black. A frame that begins with it is drawn the same whatever came
// before, so an unchanged start of it is kept from the frame before instead of drawn again.
void clearScreen();
// Number of present() calls so far (frames run).
long frameCount();
// Number of frames whose picture was shown (present() calls that found it changed).
long framesShown();

// Ticks: the clock of every animation, 60 to the second. With a window they follow the wall
// clock, whatever the number of frames drawn; headless and scripted, each frame is one tick, so
// a scripted run is the same on every machine.
long ticks();
// Asks for a frame within `within` ticks (0: at once, 1: the next tick) even without input: what
// animates asks again each frame while it runs. Without asking, a window at rest sleeps until
// input arrives (a quarter of a second at the most).
void requestFrame(int within = 1);
// The tick by which the frame now running asked for the next one (requestFrame), or -1 when
// nothing asked: a window would then sleep until input arrives. Tests of a game at rest read it.
long requestedFrameTick();
// Asks for frames while work on another thread (the computer's search) may end at any moment:
// with a window a frame every other tick. Headless and scripted, a frame that changed nothing
// while waiting so lasts a couple of milliseconds, as drawing it once did, so a script's frames
// still give that work the time they gave it.
void awaitWorker();

// ---------------------------------------------------------------- images

using Image = int;

// Image and sound files are named as in the run folder ("data/image/back.png"); an installed
// game finds them in its data folder (platform/paths.h).

// A PNG read with libpng; its alpha is kept. -1 when the file is missing or unreadable.
Image loadImage(const std::string& path);
// A PNG cut into `across` x `down` equal cells of cellWidth x cellHeight, numbered row by row
// from the top-left. Always returns across*down handles; all -1 when the file cannot be read.
std::vector<Image> loadImageCells(const std::string& path, int across, int down, int cellWidth,
                                  int cellHeight);
void deleteImage(Image image);
// Deletes every image loaded so far (shutdown). Scenes and dialogs hold their images in an
// ImageSet (platform/image_set.h) instead, which frees only its own.
void deleteAllImages();
// Width and height of a valid image; false for an invalid handle.
bool imageSize(Image image, int& width, int& height);

// With transparent = true, pure green (0,255,0) pixels are not drawn; alpha is always honoured.
void drawImage(int x, int y, Image image, bool transparent);
// Stretched to the rectangle (x1,y1)-(x2,y2), right and bottom exclusive, bilinear filtered.
void drawImageStretched(int x1, int y1, int x2, int y2, Image image, bool transparent);
// Centred on (cx,cy), scaled by `scale`, turned by `angle` radians, bilinear filtered.
void drawImageRotated(int cx, int cy, double scale, double angle, Image image, bool transparent);

// Colour multiplier for the following image draws; (255,255,255) draws images as they are.
void setDrawBright(int r, int g, int b);

enum class Blend { None, Alpha, Add };
// Blend mode for the following draws of images and shapes; strength 0..255.
void setBlend(Blend mode, int strength = 255);

// ---------------------------------------------------------------- shapes

// Box from (x1,y1) up to, not including, (x2,y2): filled, or its 1-pixel outline.
void drawBox(int x1, int y1, int x2, int y2, Color color, bool filled);
void drawLine(int x1, int y1, int x2, int y2, Color color, int thickness = 1);
void drawTriangle(int x1, int y1, int x2, int y2, int x3, int y3, Color color);

// ---------------------------------------------------------------- text

// UTF-8 text in the default font (a face that covers Japanese, about 16 px). Rendered strings
// are cached, so drawing the same text every frame costs no rasterising.
void drawText(int x, int y, const std::string& text, Color color);
int textWidth(const std::string& text);
int fontHeight();

// ---------------------------------------------------------------- mouse

enum MouseButton { MouseLeft = 1, MouseRight = 2 };

void mousePosition(int& x, int& y);
// Bit MouseLeft and bit MouseRight. A press that began and ended since the previous frame
// still reads as down for one frame, so no click is lost.
int mouseButtons();
// Wheel notches turned since the previous call (positive away from the user); the call resets.
int takeWheel();
// Keys as bits of keysPressed(). The arrows, Home and End step through lists and move the
// board's cursor; Enter, Space, Escape and Tab pick up, put down, answer and let go; the letters
// are the buttons' own keys.
using KeySet = std::uint64_t;
enum Key : KeySet {
    KeyLeft = 1,
    KeyRight = 2,
    KeyUp = 4,
    KeyDown = 8,
    KeyHome = 16,
    KeyEnd = 32,
    KeyEnter = 64,  // Return or the keypad's Enter
    KeyEscape = 128,
    KeySpace = 256,
    KeyTab = 512,
};
// The keys that step (the arrows, Home, End): a held one repeats.
constexpr KeySet stepKeys = KeyLeft | KeyRight | KeyUp | KeyDown | KeyHome | KeyEnd;
// The bit of a letter or digit key: 'a'..'z' ('A'..'Z' alike) or '0'..'9'; 0 for any other
// character.
constexpr KeySet letterKey(char letter) {
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    if (letter >= 'a' && letter <= 'z') return KeySet{1} << (16 + (letter - 'a'));
    if (letter >= '0' && letter <= '9') return KeySet{1} << (42 + (letter - '0'));
    return 0;
}
// The keys pressed since the previous frame began. A held step key repeats; every other key
// counts once per press. While a text field has the keyboard only the step keys and Tab are
// reported: what is typed there (letters, Enter, Escape) is text, not a button's key.
KeySet keysPressed();

// ---------------------------------------------------------------- text field

using TextField = int;

// A single-line text input. halfWidthOnly refuses characters outside printable ASCII.
// Enter ends the input; Escape cancels it only when escapeCancels is set.
TextField makeTextField(int maxLength, bool halfWidthOnly, bool escapeCancels);
// Gives the field the keyboard and clears its ended state.
void activateTextField(TextField field);
// 0 still editing (or not active), 1 ended by Enter, 2 cancelled by Escape.
int textFieldState(TextField field);
std::string textFieldText(TextField field);
void setTextFieldText(TextField field, const std::string& text);
// The text with a caret (when active) at (x,y), white.
void drawTextField(int x, int y, TextField field);
void deleteTextField(TextField field);

// ---------------------------------------------------------------- sound

using Sound = int;

// A WAV file with `buffers` play buffers: that many plays of it may overlap. -1 when missing.
Sound loadSound(const std::string& path, int buffers);
// Starts the sound from its beginning and returns at once.
void playSound(Sound sound);
void stopSound(Sound sound);
// 0..255.
void setSoundVolume(Sound sound, int volume);
// The volume last set (255 for a new sound); -1 for an invalid handle.
int soundVolume(Sound sound);
// How many times playSound() has started this sound (with or without an audio device); lets
// tests see which sounds a frame played.
long soundPlayCount(Sound sound);
// True when an audio device is open; without one every sound is silent.
bool audioAvailable();

// ---------------------------------------------------------------- random and debug

// 0..max inclusive.
int randomInt(int max);
void seedRandom(std::uint32_t seed);

// Appends a line that stays drawn over the picture (drawn by present()); echoed to stderr.
void debugText(const std::string& line);
const std::vector<std::string>& debugLines();

// ---------------------------------------------------------------- headless harness

// One frame of scripted input, consumed by processMessages() in headless mode.
struct InputFrame {
    int x = 0, y = 0;    // cursor, picture coordinates
    int buttons = 0;     // MouseLeft | MouseRight
    int taps = 0;        // buttons pressed and released again before this frame (quick clicks)
    int wheel = 0;       // notches this frame
    KeySet keys = 0;     // Key bits pressed this frame
    std::string text;    // typed characters; '\n' is Enter, '\x1b' is Escape, '\b' is Backspace
    bool close = false;  // close the window at this frame
};

// Appends frames to the script. When the script runs dry the last position stays, buttons up.
void queueInput(const std::vector<InputFrame>& frames);
void clearInput();
std::size_t pendingInput();
// Called at the start of every processMessages(), before input is taken: tests inspect the
// previous picture or queue more input here. Pass nullptr to remove.
void setFrameHook(std::function<void(long frame)> hook);

// The pixel of the last presented picture (RGB).
Color readPixel(int x, int y);
// The last presented picture as PNG; false on failure.
bool saveScreenshot(const std::string& path);

}  // namespace platform
