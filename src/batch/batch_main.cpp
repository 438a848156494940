// velumbra-batch: runs one command of the command-line tool. It needs no
// display: no Qt application object is made.
#include <iostream>
#include <string>
#include <vector>

#include "batch/batch_commands.h"

int main(int argc, char** argv)
{
  const std::vector<std::string> args(argv + 1, argv + argc);
  return velumbra::batch::RunBatch(args, std::cout, std::cerr);
}
