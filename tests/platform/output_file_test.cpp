// The chart output writer: what reaches a file, a spooler pipe and memory,
// failed writes and closes as run-time error 101, and the salvage at an
// abnormal end, which never throws.
#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/program_end.h"
#include "support/run_korva.h"

namespace {

int StatusOf(void (*action)(OutputFile&), OutputFile& out) {
  try {
    action(out);
  } catch (const ProgramEnd& end) {
    return end.status;
  }
  return 0;
}

// A text of `size` bytes that shows where a byte went missing or twice.
std::string Numbered(size_t size) {
  std::string text;
  for (size_t i = 0; text.size() < size; ++i) text += std::to_string(i) + ",";
  text.resize(size);
  return text;
}

TEST(OutputFileTest, FileGetsEveryByteInOrderAcrossManyChunks) {
  const std::string path = MakeTempDir("outfile") + "/chart.txt";
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  OutputFile out;
  AttachOutputFile(out, fd);
  const std::string big = Numbered(3 * kOutputChunkSize + 17);
  WriteOutput(out, "\x1b" "E");
  WriteOutputLine(out, "first \xC4\xB3");  // CP437 bytes pass unchanged to a file
  WriteOutput(out, big);
  for (int i = 0; i < 10000; ++i) WriteOutputLine(out, "line");
  CloseOutput(out);
  std::string expected = "\x1b" "Efirst \xC4\xB3\r\n" + big;
  for (int i = 0; i < 10000; ++i) expected += "line\r\n";
  EXPECT_EQ(ReadFile(path), expected);
  EXPECT_EQ(out.kind, OutputFile::Kind::kClosed);
}

TEST(OutputFileTest, MemoryAndDiscard) {
  std::string memory;
  OutputFile out;
  OpenMemoryOutput(out, &memory);
  WriteOutputLine(out, "abc");
  CloseOutput(out);
  EXPECT_EQ(memory, "abc\r\n");

  OpenDiscard(out);
  WriteOutput(out, Numbered(kOutputChunkSize * 2));
  CloseOutput(out);
  EXPECT_TRUE(out.buffer.empty());
}

TEST(OutputFileTest, FullDeviceIsWriteError101AndSalvageDoesNotThrow) {
  int fd = open("/dev/full", O_WRONLY);
  if (fd < 0) GTEST_SKIP() << "no /dev/full on this machine";
  OutputFile out;
  AttachOutputFile(out, fd);
  WriteOutput(out, "small");  // stays in the buffer
  EXPECT_EQ(StatusOf([](OutputFile& o) { WriteOutput(o, Numbered(kOutputChunkSize)); }, out),
            kStatusWriteError);
  SalvageOutput(out);  // must neither throw nor hang
  EXPECT_EQ(out.kind, OutputFile::Kind::kClosed);

  fd = open("/dev/full", O_WRONLY);
  AttachOutputFile(out, fd);
  WriteOutputLine(out, "the heading");
  EXPECT_EQ(StatusOf(CloseOutput, out), kStatusWriteError);
}

TEST(OutputFileTest, SalvageWritesWhatIsStillInTheBuffer) {
  const std::string path = MakeTempDir("salvage") + "/chart.txt";
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  OutputFile out;
  AttachOutputFile(out, fd);
  WriteOutputLine(out, "written before the end");
  SalvageOutput(out);
  SalvageOutput(out);  // a second time does nothing
  EXPECT_EQ(ReadFile(path), "written before the end\r\n");
}

TEST(OutputFileTest, SpoolerGetsTheChartOnItsStandardInput) {
  const std::string dir = MakeTempDir("spooler");
  struct Case {
    bool to_utf8;
    std::string expected;
  };
  const Case cases[] = {
      {false, "\xC4\xB3 x\r\n"},
      {true, "\xE2\x94\x80\xE2\x94\x82 x\r\n"},  // ─│ in UTF-8, CR LF kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to_utf8);
    const std::string received = dir + "/received";
    OutputFile out;
    ASSERT_TRUE(StartSpooler(out, {"sh", "-c", "cat > '" + received + "'"}, c.to_utf8));
    EXPECT_GT(out.spooler_pid, 0);
    WriteOutputLine(out, "\xC4\xB3 x");
    CloseOutput(out);
    EXPECT_EQ(ReadFile(received), c.expected);
  }
}

TEST(OutputFileTest, SpoolerThatCannotStartOrFailsOrGoesAway) {
  OutputFile out;
  EXPECT_FALSE(StartSpooler(out, {"korva-no-such-spooler-program"}, true));
  EXPECT_EQ(out.kind, OutputFile::Kind::kClosed);

  // Ends with a failure: a failed close.
  ASSERT_TRUE(StartSpooler(out, {"sh", "-c", "cat > /dev/null; exit 3"}, true));
  WriteOutputLine(out, "chart");
  EXPECT_EQ(StatusOf(CloseOutput, out), kStatusWriteError);

  // Reads nothing and ends at once: the writes fail with EPIPE instead of
  // killing the program with SIGPIPE.
  ASSERT_TRUE(StartSpooler(out, {"true"}, false));
  int status = 0;
  for (int i = 0; i < 64 && status == 0; ++i)
    status = StatusOf([](OutputFile& o) { WriteOutput(o, Numbered(kOutputChunkSize)); }, out);
  EXPECT_EQ(status, kStatusWriteError);
  SalvageOutput(out);
  EXPECT_EQ(out.kind, OutputFile::Kind::kClosed);
}

}  // namespace
