// Stands in for the downloaded updater: records its arguments and working folder, one a line,
// in "updater-args.txt" of the folder it was started in.
#include <cstdio>
#include <fstream>
#include <unistd.h>

int main(int argc, char *argv[])
{
    char cwd[4096] = {};
    if (!getcwd(cwd, sizeof cwd)) return 1;
    std::ofstream out("updater-args.txt.part");
    out << "cwd=" << cwd << "\n";
    for (int i = 1; i < argc; ++i)
        out << argv[i] << "\n";
    out.close();
    // Renamed into place so a waiting test never reads half a file.
    return std::rename("updater-args.txt.part", "updater-args.txt") == 0 ? 0 : 1;
}
