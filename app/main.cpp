// kolvaro: the game. It takes no options; its working directory holds data/, save/ and option.dat.

#include "app/startup.h"

int main() {
    return runGame(platform::Options{});
}
