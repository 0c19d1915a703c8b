// A stand-in for an installed reader: says its version when it starts and again for every line
// it reads, until its input ends.
#include <VersionNote.h>
#include <iostream>
#include <string>

[[gnu::used]] static constexpr char versionNote[] = SPEAKDESK_VERSION_NOTE_PREFIX FAKE_READ_VERSION;

int main()
{
    std::cout << "Read " FAKE_READ_VERSION << std::endl;
    for (std::string line; std::getline(std::cin, line);)
        std::cout << "Read " FAKE_READ_VERSION << std::endl;
    return 0;
}
