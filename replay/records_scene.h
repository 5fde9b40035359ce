#pragma once
// RecordsScene: the list of recorded matches, reached from the title. It lists the records
// folder newest first, ten to a page, each entry with its date, players, result and length, or
// the reason it cannot be read; the chosen record's final position is previewed beside the list
// with its details, and "この棋譜を再生" opens it in the replay viewer (replay/replay_viewer.h),
// which runs inside this scene. Back goes to the title. Keys: ↑ ↓ Home End choose a record
// (turning the page to it), ← → turn the page, Enter opens the chosen record, Escape goes back.

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formations/board_preview.h"
#include "platform/image_set.h"
#include "replay/core/record_index.h"
#include "replay/replay_viewer.h"
#include "ui/button.h"
#include "ui/game_loop.h"
#include "ui/interface_sounds.h"
#include "ui/mouse_state.h"
#include "ui/settings.h"

class RecordsScene : public GameLoop {
public:
    static constexpr int pageSize = 10;

    // Lists `folder` (the records folder, which may be missing). `ask` asks the side and level
    // of a match against the computer started from a record.
    RecordsScene(const Settings& settings, const InterfaceSounds& sounds,
                 std::filesystem::path folder, AskComputerOpponent ask);
    ~RecordsScene() override;
    void update() override;
    void draw() override;

    // Lists page `page` from a fresh look into the folder: reads each of its records.
    void listPage();
    // Chooses entry `index` of the page: its final position in the preview, its details below.
    void select(int index);
    // ↑ ↓ Home End among `keys`: the next, previous, first or last record of the whole folder.
    void stepByKeys(platform::KeySet keys);
    // Opens the chosen record in the viewer (a readable one only).
    void openViewer();

    const Settings& settings;
    const InterfaceSounds& sounds;
    std::filesystem::path folder;
    AskComputerOpponent ask;
    platform::ImageSet images;
    MouseState mouse;
    BoardPreview preview;
    std::vector<std::string> names;      // every record file, newest first
    bool folderFailed = false;           // the folder could not be read completely
    std::vector<RecordSummary> entries;  // this page's records
    std::array<Button, pageSize> entryButtons;
    Button prevButton, nextButton, viewButton, backButton;
    int page = 0;
    int selected = -1;                     // the chosen entry of this page, or -1
    std::unique_ptr<ReplayViewer> viewer;  // open over the list, or null
    platform::Image background = -1;
};
