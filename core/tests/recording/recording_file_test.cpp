/*
 * Pins down the recording file format and what happens between opening a file and reading it back.
 * Expected files are built by hand from header_bytes and add_frame, then compared byte for byte
 * with what create_recording_file, append_live_frame and finish_recording leave on disk. A
 * recording must be created first, fed frames, then moved into finish_recording, which adds the
 * closing frames and writes the sidecar. Further tests cover time limits, a disk that refuses
 * writes, and damaged files, where the reader either keeps the complete frames or fails with an
 * exact message.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/recording/active_recording.h"
#include "core/recording/recording_file.h"
#include "recording_fixtures.h"

namespace lumvik {
namespace {

using namespace recording_testing;
using std::chrono::milliseconds;

const RecordingMeta kMeta{"Gig", "2024-05-01T10:00:00Z", "live", "0.35.0"};
// The exact text stored for kMeta: no spaces, and keys in this order. It is 85 bytes long, the
// 0x55 in the header test.
const std::string kMetaJson = R"({"name":"Gig","created":"2024-05-01T10:00:00Z","source":"live","appVersion":"0.35.0"})";

// Builds the header without the code under test: eight magic bytes, a two-byte version, a
// four-byte length, then the JSON. The numbers are little-endian, so the length 85 becomes 55 00
// 00 00.
std::vector<std::uint8_t> header_bytes(const std::string& json) {
  std::vector<std::uint8_t> out = {'L', 'U', 'M', 'V', 'I', 'K', 0, 0, 1, 0};
  auto n = static_cast<std::uint32_t>(json.size());
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(n >> shift));
  out.insert(out.end(), json.begin(), json.end());
  return out;
}

// Uses the real record writer, so the expected files below rely on the byte-exact test that
// follows. Taking the data by value lets callers pass a brace list.
void add_frame(std::vector<std::uint8_t>& out, std::uint32_t t, std::uint16_t pa, std::vector<std::uint8_t> data) {
  append_frame_record(out, t, pa, data);
}

TEST(RecordingFile, HeaderAndFrameRecordsAreByteExact) {
  auto header = encode_recording_header(kMeta);
  std::vector<std::uint8_t> expected = {'L', 'U', 'M', 'V', 'I', 'K', 0x00, 0x00, 0x01, 0x00, 0x55, 0x00, 0x00, 0x00};
  expected.insert(expected.end(), kMetaJson.begin(), kMetaJson.end());
  EXPECT_EQ(kMetaJson.size(), 0x55u);
  EXPECT_EQ(header, expected);

  std::vector<std::uint8_t> frame;
  // Each field has differing bytes, so a swapped byte order would show: time 0x01020304 is stored
  // as 04 03 02 01, port address 0x0105 as 05 01, then the count 3 as 03 00 and the values.
  append_frame_record(frame, 0x01020304, 0x0105, std::vector<std::uint8_t>{9, 8, 7});
  EXPECT_EQ(frame, (std::vector<std::uint8_t>{0x04, 0x03, 0x02, 0x01, 0x05, 0x01, 0x03, 0x00, 9, 8, 7}));

  // Escapes and non-ASCII text as compact JSON with UTF-8 kept.
  RecordingMeta odd{"Café \"A\"\n", "c", "s", "v"};
  EXPECT_EQ(recording_meta_text(odd), "{\"name\":\"Café \\\"A\\\"\\n\",\"created\":\"c\",\"source\":\"s\",\"appVersion\":\"v\"}");
}

TEST(RecordingFile, LiveRecordingSkipsRepeatsCutsLongFramesAndClosesEveryUniverse) {
  ScratchFolder folder;
  auto path = folder / "Gig.lumvikrec";
  auto created = create_recording_file(path, kMeta);
  ASSERT_TRUE(created) << created.error().message;
  ActiveRecording recording = std::move(*created);
  // Reads recording.started, so it may be used only until the recording is moved into
  // finish_recording.
  auto at = [&](int ms) { return recording.started + milliseconds(ms); };

  // Longer than the 512 channels a frame may hold; only the first 512 are stored and compared with
  // later frames.
  std::vector<std::uint8_t> long_frame(600, 7);
  EXPECT_TRUE(append_live_frame(recording, at(10), 3, std::vector<std::uint8_t>{1, 2}));
  EXPECT_FALSE(append_live_frame(recording, at(20), 3, std::vector<std::uint8_t>{1, 2}));  // repeat
  EXPECT_TRUE(append_live_frame(recording, at(30), 0, long_frame));
  EXPECT_FALSE(append_live_frame(recording, at(35), 0, std::vector<std::uint8_t>(512, 7)));  // same first 512
  EXPECT_TRUE(append_live_frame(recording, at(40), 3, std::vector<std::uint8_t>{1, 2, 0}));  // length alone changed
  // The first frame of a universe is stored even when it is empty, so having no values differs
  // from never having been seen.
  EXPECT_TRUE(append_live_frame(recording, at(50), 1, std::vector<std::uint8_t>{}));
  EXPECT_TRUE(append_live_frame(recording, at(60), 3, std::vector<std::uint8_t>{1, 2}));  // back to earlier bytes
  // Of the seven frames offered, the repeats at 20 and 35 ms are not counted.
  EXPECT_EQ(recording.frames, 5u);
  EXPECT_EQ(recording.duration_ms, 60u);

  // 1000 becomes the time of one closing frame for each universe, repeating its last values. That
  // makes 5 + 3 = 8 frames and stretches the length from 60 to 1000 ms.
  auto summary = finish_recording(std::move(recording), 1000);
  ASSERT_TRUE(summary) << summary.error().message;

  std::vector<std::uint8_t> expected = header_bytes(kMetaJson);
  add_frame(expected, 10, 3, {1, 2});
  add_frame(expected, 30, 0, std::vector<std::uint8_t>(512, 7));
  add_frame(expected, 40, 3, {1, 2, 0});
  add_frame(expected, 50, 1, {});
  add_frame(expected, 60, 3, {1, 2});
  add_frame(expected, 1000, 0, std::vector<std::uint8_t>(512, 7));  // closing frames, ascending
  add_frame(expected, 1000, 1, {});
  add_frame(expected, 1000, 3, {1, 2});
  EXPECT_EQ(read_bytes(path), expected);

  EXPECT_EQ(summary->file, "Gig.lumvikrec");
  EXPECT_EQ(summary->path, path.string());
  EXPECT_EQ(summary->meta, kMeta);
  EXPECT_EQ(summary->duration_ms, 1000u);
  EXPECT_EQ(summary->frames, 8u);
  EXPECT_EQ(summary->port_addresses, (std::vector<std::uint16_t>{0, 1, 3}));
  EXPECT_EQ(summary->size_bytes, expected.size());
  EXPECT_FALSE(summary->music);

  // Compared as exact text: two-space indent, this key order and no line break at the end.
  const std::string sidecar = "{\n"
                              "  \"file\": \"Gig.lumvikrec\",\n"
                              "  \"path\": \"" + path.string() + "\",\n"
                              "  \"meta\": {\n"
                              "    \"name\": \"Gig\",\n"
                              "    \"created\": \"2024-05-01T10:00:00Z\",\n"
                              "    \"source\": \"live\",\n"
                              "    \"appVersion\": \"0.35.0\"\n"
                              "  },\n"
                              "  \"durationMs\": 1000,\n"
                              "  \"frames\": 8,\n"
                              "  \"portAddresses\": [\n"
                              "    0,\n"
                              "    1,\n"
                              "    3\n"
                              "  ],\n"
                              "  \"sizeBytes\": " + std::to_string(expected.size()) + ",\n"
                              "  \"music\": false\n"
                              "}";
  EXPECT_EQ(read_text_file(folder / "Gig.lumvikrec.json"), sidecar);

  auto read = read_recording(path);
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_EQ(read->meta, kMeta);
  ASSERT_EQ(read->frames.size(), 8u);
  // The 600-value frame comes back with 512 values, as it was cut when written.
  EXPECT_EQ(read->frames[1], (RecordingFrame{30, 0, std::vector<std::uint8_t>(512, 7)}));
  EXPECT_EQ(read->frames[7], (RecordingFrame{1000, 3, {1, 2}}));
}

// Closing frames repeat what each universe last sent, so with no universe there is nothing to
// write. The file stays a bare header and the length is 0, not the 5000 passed in.
TEST(RecordingFile, StoppingWithoutFramesAddsNothing) {
  ScratchFolder folder;
  auto path = folder / "Empty.lumvikrec";
  auto recording = create_recording_file(path, kMeta);
  ASSERT_TRUE(recording);
  auto summary = finish_recording(std::move(*recording), 5000);
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->duration_ms, 0u);
  EXPECT_EQ(summary->frames, 0u);
  EXPECT_TRUE(summary->port_addresses.empty());
  EXPECT_EQ(read_bytes(path), header_bytes(kMetaJson));
  EXPECT_NE(read_text_file(folder / "Empty.lumvikrec.json").find("\"portAddresses\": [],"), std::string::npos);
}

// Times are stored as 32-bit milliseconds, so the result is held between 0 and 4294967295, about
// 49.7 days. 1,999,999 ns is cut to 1 ms, not rounded to 2, and 50 days is already too long.
// Without the hold, 4294967296 ms would wrap around to 0.
TEST(RecordingFile, ElapsedTimeTruncatesAndSaturates) {
  const MonotonicInstant start{std::chrono::hours(1)};
  struct Case {
    std::chrono::nanoseconds offset;
    std::uint32_t expected;
  } cases[] = {
      {std::chrono::nanoseconds(1'999'999), 1},
      {-std::chrono::milliseconds(5), 0},
      {std::chrono::milliseconds(4294967295LL), 4294967295u},
      {std::chrono::milliseconds(4294967296LL), 4294967295u},
      {std::chrono::hours(24 * 50), 4294967295u},
  };
  for (const auto& c : cases) EXPECT_EQ(elapsed_ms(start, start + c.offset), c.expected) << c.offset.count();
}

TEST(RecordingFile, FrameTimesPastTheLimitAreStoredAtTheLimit) {
  ScratchFolder folder;
  auto recording = create_recording_file(folder / "Long.lumvikrec", kMeta);
  ASSERT_TRUE(recording);
  append_live_frame(*recording, recording->started + std::chrono::hours(24 * 60), 0, std::vector<std::uint8_t>{1});
  // A frame from before the start is stored at 0. It still comes second in the file, since records
  // keep the order of the calls and are not sorted by time.
  append_live_frame(*recording, recording->started - std::chrono::seconds(1), 1, std::vector<std::uint8_t>{1});
  ASSERT_TRUE(finish_recording(std::move(*recording), 4294967295u));
  auto read = read_recording(folder / "Long.lumvikrec");
  ASSERT_TRUE(read);
  ASSERT_GE(read->frames.size(), 2u);
  EXPECT_EQ(read->frames[0].time_ms, 4294967295u);
  EXPECT_EQ(read->frames[1].time_ms, 0u);
}

TEST(RecordingFile, AFailedWriteDropsTheFrameAndRecordingGoesOn) {
  // /dev/full takes the open but refuses every write, as a full disk would.
  auto recording = create_recording_file("/dev/full", kMeta);
  ASSERT_TRUE(recording) << recording.error().message;
  std::vector<std::uint8_t> frame(500, 0);
  bool dropped = false;
  // The refusal need not show on the first frame, since written bytes may sit in a buffer for a
  // while. Up to 39 frames of 508 bytes each are tried.
  for (int i = 1; i < 40 && !dropped; ++i) {
    // Makes each frame differ from the last one; a repeat would also return false and look like a
    // failed write.
    frame[0] = static_cast<std::uint8_t>(i);
    auto frames_before = recording->frames;
    bool written = append_live_frame(*recording, recording->started + milliseconds(i), 2, frame);
    if (!written) {
      dropped = true;
      EXPECT_EQ(recording->frames, frames_before);
      EXPECT_NE(recording->last_data[2][0], frame[0]);  // not remembered: the next one is tried again
    }
  }
  EXPECT_TRUE(dropped);
  // Finishing has to report the failure too, rather than return a summary of a file that doesn't
  // hold the data.
  auto summary = finish_recording(std::move(*recording), 100);
  EXPECT_FALSE(summary);
}

// A file made of a header and the given tail.
std::filesystem::path damaged(const ScratchFolder& folder, const std::vector<std::uint8_t>& bytes) {
  // Gives each case its own file, so none reads what an earlier one left behind.
  static int counter = 0;
  auto path = folder / ("d" + std::to_string(counter++) + ".lumvikrec");
  write_bytes(path, bytes);
  return path;
}

TEST(RecordingFile, DamagedFilesReadAsFarAsTheyGoOrFailClearly) {
  ScratchFolder folder;
  const auto header = header_bytes(kMetaJson);
  std::vector<std::uint8_t> two_frames = header;
  add_frame(two_frames, 5, 1, {1, 2, 3});
  add_frame(two_frames, 9, 2, {4, 5, 6});

  // Drops bytes from the end. The last record has 11: time 4, port address 2, count 2, values 3.
  // Dropping 9 leaves half the time field and dropping 1 leaves two of three values; both lose
  // just that frame. Dropping 6 or 4 ends inside the port address or the count, and the whole read
  // fails.
  auto cut = [&](std::size_t drop) { return std::vector<std::uint8_t>(two_frames.begin(), two_frames.end() - drop); };
  auto with = [&](auto change) {
    auto bytes = two_frames;
    change(bytes);
    return bytes;
  };
  // Overwrites only the length field, which starts at byte 10 after the magic and the version. The
  // description starts at byte 14, so size - 14 bytes follow it, and a length of size - 13 asks
  // for one too many.
  auto meta_length = [&](std::uint32_t n) {
    return with([&](auto& b) { for (int i = 0; i < 4; ++i) b[10 + i] = static_cast<std::uint8_t>(n >> (8 * i)); });
  };
  // The record writer doesn't cut long frames; append_live_frame does that. So a 513-channel
  // record can be made here, and the reader has to refuse it, while 512 still passes.
  auto long_frame = [&](std::uint16_t channels) {
    auto bytes = header;
    add_frame(bytes, 0, 1, std::vector<std::uint8_t>(channels, 1));
    return bytes;
  };
  // Valid JSON with a matching length, so the read gets as far as checking the fields.
  std::vector<std::uint8_t> missing_field = header_bytes(R"({"name":"a","created":"b","source":"c"})");

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::optional<std::size_t> frames;  // nothing: the read fails
    std::string error;
  } cases[] = {
      {"header only", header, 0, ""},
      {"complete", two_frames, 2, ""},
      {"cut inside the last time field", cut(9), 1, ""},
      {"cut inside the last values", cut(1), 1, ""},
      {"cut inside the last channel count", cut(4), std::nullopt, kEndOfFileText},
      {"cut inside the last port address", cut(6), std::nullopt, kEndOfFileText},
      {"shorter than the magic", std::vector<std::uint8_t>{'L', 'U', 'M'}, std::nullopt, kEndOfFileText},
      {"empty", std::vector<std::uint8_t>{}, std::nullopt, kEndOfFileText},
      {"cut inside the version", std::vector<std::uint8_t>(header.begin(), header.begin() + 9), std::nullopt, kEndOfFileText},
      {"cut inside the description", std::vector<std::uint8_t>(header.begin(), header.end() - 3), std::nullopt, kEndOfFileText},
      {"byte 6 of the magic", with([](auto& b) { b[6] = 1; }), std::nullopt, "not a lumvik recording"},
      {"byte 7 of the magic", with([](auto& b) { b[7] = 1; }), std::nullopt, "not a lumvik recording"},
      {"wrong letters", with([](auto& b) { b[0] = 'X'; }), std::nullopt, "not a lumvik recording"},
      {"version 2", with([](auto& b) { b[8] = 2; }), std::nullopt, "unsupported recording version 2"},
      {"absurd description length", meta_length(0xFFFFFFFFu), std::nullopt, kEndOfFileText},
      {"description one byte past the end", meta_length(static_cast<std::uint32_t>(two_frames.size() - 13)), std::nullopt, kEndOfFileText},
      {"description missing a field", missing_field, std::nullopt, "missing field `appVersion`"},
      {"512 channels", long_frame(512), 1, ""},
      {"513 channels", long_frame(513), std::nullopt, "frame longer than 512 channels"},
      {"0 channels", long_frame(0), 1, ""},
  };
  for (const auto& c : cases) {
    auto read = read_recording(damaged(folder, c.bytes));
    // Asks whether a count is given, not whether it is above zero: a bare header is a successful
    // read with 0 frames.
    if (c.frames) {
      ASSERT_TRUE(read) << c.what << ": " << read.error().message;
      EXPECT_EQ(read->frames.size(), *c.frames) << c.what;
    } else {
      ASSERT_FALSE(read) << c.what;
      // The whole message is compared, so rewording an error in the reader means changing it here.
      EXPECT_EQ(read.error().message, c.error) << c.what;
    }
  }

  // The header is well formed and its length is right; only the description can't be parsed.
  auto garbage_meta = read_recording(damaged(folder, header_bytes("{not json")));
  ASSERT_FALSE(garbage_meta);
  EXPECT_EQ(garbage_meta.error().message, "not valid JSON");
  auto missing = read_recording(folder / "missing.lumvikrec");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message, "No such file or directory");
}

}  // namespace
}  // namespace lumvik
