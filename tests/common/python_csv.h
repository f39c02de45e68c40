// A CSV file as Python's csv module reads it (strict), for the tests that
// hold the spreadsheet copies of the reports to what an importer sees.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "common/child_process.h"

namespace suite::testkit {

// The python3 to read with; empty when none is installed (the test skips).
inline std::string PythonPath() {
  for (const char* candidate : {"/usr/bin/python3", "/usr/local/bin/python3"})
    if (std::filesystem::exists(candidate)) return candidate;
  return {};
}

// The file's rows, a row a vector, as csv.reader gives them; the module
// refusing the file fails the test. `scratch` takes Python's output.
inline std::vector<std::vector<std::string>> ReadCsvWithPython(
    const std::string& python, const std::filesystem::path& csv,
    const std::filesystem::path& scratch) {
  ChildCommand command;
  command.program = python;
  command.arguments = {"-c",
                       "import csv, sys\n"
                       "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                       "    for row in csv.reader(f, strict=True):\n"
                       "        print('\\x1f'.join(row) + '\\x1e', end='')\n",
                       csv.string()};
  command.environment = EnvironmentWithout({"SUITE_"});
  command.out = scratch / "python.out";
  command.err = scratch / "python.err";
  const ChildResult result = RunChild(command);
  EXPECT_EQ(result.status, 0) << result.err;
  std::vector<std::vector<std::string>> rows;
  std::size_t at = 0;
  for (std::size_t end; (end = result.out.find('\x1e', at)) != std::string::npos; at = end + 1) {
    std::vector<std::string> row;
    const std::string text = result.out.substr(at, end - at);
    std::size_t from = 0;
    for (std::size_t sep; (sep = text.find('\x1f', from)) != std::string::npos; from = sep + 1)
      row.push_back(text.substr(from, sep - from));
    row.push_back(text.substr(from));
    rows.push_back(row);
  }
  return rows;
}

}  // namespace suite::testkit
