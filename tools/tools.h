// Developer tools of talvik-tools: each takes the arguments after its name.
#pragma once

namespace talvik::tools {

int perft(int argc, char** argv);
int bench(int argc, char** argv);
int epd(int argc, char** argv);
int eval(int argc, char** argv);
int analyse(int argc, char** argv);
int referee(int argc, char** argv);

}  // namespace talvik::tools
