/*
 * Checks how a capture, a text file with one JSON object per line, or an existing recording file
 * is imported into a recordings folder. For captures, the ArtDmx lines become frames timed from
 * the first kept line, and lines that cannot be used are skipped. Recording files are copied
 * unchanged. import_capture ties this together by choosing a free file name and returning the same
 * summary that reading the new file gives.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/base/base64.h"
#include "core/base/version.h"
#include "core/recording/active_recording.h"
#include "core/recording/capture_import.h"
#include "core/recording/recordings_list.h"
#include "recording_fixtures.h"

namespace lumvik {
namespace {

using namespace recording_testing;

// Builds one well-formed line with its line feed; the damaged lines in the tests are written out
// by hand.
std::string dmx_line(std::uint64_t t, int pa, const std::vector<std::uint8_t>& data) {
  return "{\"t\":" + std::to_string(t) + ",\"op\":\"ArtDmx\",\"pa\":" + std::to_string(pa) + ",\"data\":\"" +
         encode_base64(data) + "\"}\n";
}

TEST(CaptureImport, KeepsChangedArtDmxFramesFromZero) {
  ScratchFolder folder;
  auto path = folder / "club.capture.jsonl";
  std::string text;
  // The first usable line sets time zero, so 120030 further down becomes 30.
  text += dmx_line(120000, 1, {1, 2});
  text += "{\"t\":120010,\"op\":\"ArtPoll\"}\n";
  text += "\n   \n";
  text += "{not json}\n";
  // This line and the four after it each break one rule: data that is null, a time with a
  // fraction, a port address above 65535, base64 without its padding, and text after the object.
  // Each is skipped without failing the import.
  text += "{\"t\":120015,\"op\":\"ArtDmx\",\"pa\":1,\"data\":null}\n";
  text += "{\"t\":12.5,\"op\":\"ArtDmx\",\"pa\":1,\"data\":\"AQI=\"}\n";
  text += "{\"t\":120016,\"op\":\"ArtDmx\",\"pa\":70000,\"data\":\"AQI=\"}\n";
  text += "{\"t\":120017,\"op\":\"ArtDmx\",\"pa\":1,\"data\":\"AQI\"}\n";
  text += "{\"t\":120018,\"op\":\"ArtDmx\",\"pa\":1,\"data\":\"AQI=\"} trailing\n";
  text += dmx_line(120020, 1, {1, 2});  // repeat of pa 1: dropped
  text += dmx_line(120030, 2, {1, 2});  // same values on another universe: kept
  // An unknown key and a carriage return before the line feed do no harm. The values differ from
  // the last kept frame of universe 1, so the frame stays.
  text += "{\"t\":120040,\"op\":\"ArtDmx\",\"pa\":1,\"data\":\"" + encode_base64(std::vector<std::uint8_t>{1, 3}) + "\",\"seq\":4}\r\n";
  // 119000 minus 120000 would be negative, which an unsigned time would turn into a huge number.
  text += dmx_line(119000, 3, {9});     // before the first kept line: skipped, not wrapped
  text += dmx_line(120050, 3, std::vector<std::uint8_t>(600, 5));  // cut to 512
  text += dmx_line(120060, 1, {1, 4});  // last line without a line feed
  text.pop_back();
  write_text_file(path, text);

  auto recording = import_capture_lines(path, "club", "2024-05-01T10:00:00Z");
  ASSERT_TRUE(recording) << recording.error().message;
  EXPECT_EQ(recording->meta, (RecordingMeta{"club", "2024-05-01T10:00:00Z", "phase0-capture", std::string(kAppVersion)}));
  EXPECT_EQ(recording->frames, (std::vector<RecordingFrame>{{0, 1, {1, 2}},
                                                            {30, 2, {1, 2}},
                                                            {40, 1, {1, 3}},
                                                            {50, 3, std::vector<std::uint8_t>(512, 5)},
                                                            {60, 1, {1, 4}}}));
}

TEST(CaptureImport, RefusesCapturesWithoutDmxOrWithBrokenText) {
  ScratchFolder folder;
  write_text_file(folder / "poll.jsonl", "{\"t\":1,\"op\":\"ArtPoll\"}\n{\"t\":2,\"op\":\"ArtPoll\"}\n");
  // The first line is a good frame, yet invalid UTF-8 after it refuses the whole capture, unlike a
  // line of broken JSON.
  write_text_file(folder / "utf8.jsonl", dmx_line(1, 1, {1}) + "\xff\xfe\n");
  struct Case {
    std::string file;
    std::string error;
  } cases[] = {{"poll.jsonl", "no DMX frames found in this capture"},
               {"utf8.jsonl", "the capture is not valid UTF-8 text"},
               {"missing.jsonl", "No such file or directory"},
               {"pipe.jsonl", "not a regular file"},
               {"zero.jsonl", "not a regular file"}};
  // The pipe and the link to an endless device must be refused by their file type, since reading
  // them could block or never end.
  ASSERT_EQ(::mkfifo((folder / "pipe.jsonl").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder / "zero.jsonl");
  for (const auto& c : cases) {
    auto recording = import_capture_lines(folder / c.file, "x", "c");
    ASSERT_FALSE(recording) << c.file;
    EXPECT_EQ(recording.error().message, c.error) << c.file;
  }
}

TEST(CaptureImport, NamesTheRecordingAfterTheFile) {
  // The endings are removed repeatedly, so "a.jsonl.jsonl" becomes "a". "capture.jsonl" keeps its
  // name because no dot stands before "capture", and a path without a file name falls back to
  // "Imported".
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {{"/in/club.capture.jsonl", "club"}, {"/in/capture.jsonl", "capture"}, {"/in/set.jsonl", "set"},
               {"/in/old.lumvikrec", "old"},     {"/in/", "Imported"},              {"/in/a.jsonl.jsonl", "a"}};
  for (const auto& c : cases) EXPECT_EQ(imported_recording_name(c.path), c.name) << c.path;
}

TEST(CaptureImport, ImportsIntoAFreshFolderUnderAFreeName) {
  ScratchFolder folder;
  // Neither folder level exists yet; the import has to create both.
  auto recordings = folder / "Recordings/show-1";
  write_text_file(folder / "set.jsonl", dmx_line(5000, 0, {1}) + dmx_line(5040, 0, {2}));

  auto first = import_capture(recordings, folder / "set.jsonl", "2024-05-01T10:00:00Z");
  ASSERT_TRUE(first) << first.error().message;
  EXPECT_EQ(first->file, "set.lumvikrec");
  // 5040 minus 5000: the duration runs from the first frame, not from the clock of the capture.
  EXPECT_EQ(first->duration_ms, 40u);
  EXPECT_EQ(first->frames, 2u);
  EXPECT_EQ(first->meta.source, "phase0-capture");
  EXPECT_EQ(first->size_bytes, std::filesystem::file_size(recordings / "set.lumvikrec"));
  EXPECT_EQ(recording_summary(recordings / "set.lumvikrec"), first);

  // A recording file keeps its own description and frames, under a numbered name.
  auto live = create_recording_file(folder / "set.lumvikrec", RecordingMeta{"set", "2023-01-01", "live", "0.34.0"});
  ASSERT_TRUE(live);
  append_live_frame(*live, live->started, 7, std::vector<std::uint8_t>{3, 3});
  // Finishing takes over the recording, and the file has to be complete before it is imported.
  ASSERT_TRUE(finish_recording(std::move(*live), 900));
  auto copied = import_capture(recordings, folder / "set.lumvikrec", "ignored");
  ASSERT_TRUE(copied) << copied.error().message;
  // The first import already took "set.lumvikrec", so the copy gets the next free number.
  EXPECT_EQ(copied->file, "set (2).lumvikrec");
  EXPECT_EQ(copied->meta, (RecordingMeta{"set", "2023-01-01", "live", "0.34.0"}));
  EXPECT_EQ(read_bytes(recordings / "set (2).lumvikrec"), read_bytes(folder / "set.lumvikrec"));

  // The length is given because the text contains zero bytes, where a plain C string would end.
  // The 2 after the letters and two zeros is the version named in the error.
  write_bytes(folder / "bad.lumvikrec", bytes_of(std::string_view("LUMVIK\0\0\2\0", 10)));
  auto bad = import_capture(recordings, folder / "bad.lumvikrec", "c");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().message, "unsupported recording version 2");
}

}  // namespace
}  // namespace lumvik
