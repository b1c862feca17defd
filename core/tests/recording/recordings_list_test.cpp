/*
 * Checks how a folder of recordings is listed and how recording names are made and checked.
 * make_recording produces real files through the recording code; the tests then plant, damage or
 * swap files beside them and look at which names list_recording_summaries returns and in what
 * order. A summary comes from the sidecar if that is valid, and otherwise from reading the
 * recording, which also writes a new sidecar. The last two tests cover turning a display name into
 * an unused file name and refusing names that point outside the folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/files/read_limits.h"
#include "core/recording/active_recording.h"
#include "core/recording/recording_names.h"
#include "core/recording/recordings_list.h"
#include "recording_fixtures.h"

namespace lumvik {
namespace {

using namespace recording_testing;

// A finished recording with one frame at `last_ms`, its sidecar removed when asked.
void make_recording(const std::filesystem::path& path, const std::string& created, std::uint32_t last_ms,
                    bool keep_sidecar = true) {
  auto recording = create_recording_file(path, RecordingMeta{path.stem().string(), created, "live", "0.35.0"});
  ASSERT_TRUE(recording);
  append_live_frame(*recording, recording->started + std::chrono::milliseconds(last_ms), 4, std::vector<std::uint8_t>{1});
  // Finishing at the frame's own time adds no closing frame, so the file holds exactly one frame.
  // The sidecar test relies on that count.
  ASSERT_TRUE(finish_recording(std::move(*recording), last_ms));
  if (!keep_sidecar) std::filesystem::remove(companion_path(path, "json"));
}

std::vector<std::string> files_of(const std::vector<RecordingSummary>& list) {
  std::vector<std::string> files;
  for (const auto& summary : list) files.push_back(summary.file);
  return files;
}

TEST(RecordingsList, ListsOnlyRecordingsNewestFirst) {
  ScratchFolder folder;
  // A folder that doesn't exist gives an empty list, not an error.
  EXPECT_TRUE(list_recording_summaries(folder / "missing").empty());

  make_recording(folder / "a.lumvikrec", "2024-05-01T23:00:00Z", 10);
  make_recording(folder / "b.lumvikrec", "2024-05-02T10:00:00Z", 10);
  write_text_file(folder / "notes.txt", "x");
  // This file and the next hold a valid recording, so it is their names alone that keep them out:
  // one has nothing before the extension, the other has it in capitals.
  write_bytes(folder / ".lumvikrec", read_bytes(folder / "a.lumvikrec"));
  write_bytes(folder / "c.LUMVIKREC", read_bytes(folder / "a.lumvikrec"));
  EXPECT_EQ(files_of(list_recording_summaries(folder.path())), (std::vector<std::string>{"b.lumvikrec", "a.lumvikrec"}));

  // The extension must match exactly, come last and have something before it; further dots in the
  // name are fine.
  struct Case {
    std::string_view name;
    bool recording;
  } names[] = {{"a.lumvikrec", true}, {".lumvikrec", false}, {"a.LUMVIKREC", false}, {"a.lumvikrec.json", false},
               {"..", false}, {"a.b.lumvikrec", true}, {"lumvikrec", false}};
  for (const auto& c : names) EXPECT_EQ(is_recording_file_name(c.name), c.recording) << c.name;
}

// Planted beside real recordings: pipes, links to devices and swollen descriptions are
// left out (or read as no sidecar) at once, and the real recording still lists.
TEST(RecordingsList, LeavesOutWhatIsNotARecordingWithoutWaitingOnIt) {
  ScratchFolder folder;
  make_recording(folder / "real.lumvikrec", "2024-05-01T23:00:00Z", 10);
  // Opening a pipe for reading normally blocks until something writes to it, so listing must not
  // simply open whatever has the right name.
  ASSERT_EQ(::mkfifo((folder / "pipe.lumvikrec").c_str(), 0600), 0);
  // Reading this device never reaches an end, so the link must be left out rather than followed
  // and read.
  std::filesystem::create_symlink("/dev/zero", folder / "zero.lumvikrec");
  // A sound recording whose sidecar is a pipe. It still has to be listed, with its 20 ms length
  // taken from the recording itself.
  make_recording(folder / "sidecar-pipe.lumvikrec", "2024-05-01T22:00:00Z", 20, /*keep_sidecar=*/false);
  ASSERT_EQ(::mkfifo(companion_path(folder / "sidecar-pipe.lumvikrec", "json").c_str(), 0600), 0);
  // A description of 10 MB: never listed, so no listing carries it.
  auto swollen = encode_recording_header(RecordingMeta{std::string(10'000'000, 'n'), "c", "live", "0.35.0"});
  write_bytes(folder / "swollen.lumvikrec", swollen);

  const auto list = list_recording_summaries(folder.path());
  EXPECT_EQ(files_of(list), (std::vector<std::string>{"real.lumvikrec", "sidecar-pipe.lumvikrec"}));
  EXPECT_EQ(list[1].duration_ms, 20u);
  EXPECT_EQ(read_recording(folder / "pipe.lumvikrec").error().message, "not a regular file");
  EXPECT_EQ(read_recording(folder / "swollen.lumvikrec").error().message, "the recording's description is too long");
  // One byte over each limit: 1024 for the name and 64 for the time.
  EXPECT_EQ(check_recording_texts(std::string(1025, 'n'), "c").error().message, "A recording's name is at most 1024 bytes.");
  EXPECT_EQ(check_recording_texts("n", std::string(65, 'c')).error().message, "The recording's time is at most 64 bytes.");
}

TEST(RecordingsList, EqualCreationTimesKeepTheFolderOrder) {
  ScratchFolder folder;
  for (const char* name : {"x.lumvikrec", "y.lumvikrec", "z.lumvikrec"}) make_recording(folder / name, "same", 1);
  std::vector<std::string> folder_order;
  // The order of a directory iterator is unspecified, so the expected order is read from the
  // folder instead of assumed to be x, y, z. The name check skips the sidecars lying beside the
  // recordings.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    if (is_recording_file_name(entry.path().filename().string())) folder_order.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(files_of(list_recording_summaries(folder.path())), folder_order);
}

TEST(RecordingsList, SidecarIsTrustedRefreshedOrRebuilt) {
  ScratchFolder folder;
  auto path = folder / "Set.lumvikrec";
  make_recording(path, "2024-01-01T00:00:00Z", 250, /*keep_sidecar=*/false);

  // Without a sidecar the recording is read and a sidecar written.
  auto first = recording_summary(path);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->duration_ms, 250u);
  ASSERT_TRUE(std::filesystem::exists(folder / "Set.lumvikrec.json"));

  // A sidecar with a wrong frame count and no music key is trusted; music and size come
  // from the disk.
  auto sidecar = read_text_file(folder / "Set.lumvikrec.json");
  // Changes the first match only. The text must be present: if find fails, replace throws.
  auto replace = [&](std::string_view from, std::string_view to) { sidecar.replace(sidecar.find(from), from.size(), to); };
  // A count the recording can't have, so reading 99 back proves the sidecar was used, and reading
  // 1 proves the recording was.
  replace("\"frames\": 1", "\"frames\": 99");
  // Takes the comma before the last key along, so what remains is valid JSON.
  replace(",\n  \"music\": false", "");
  write_text_file(folder / "Set.lumvikrec.json", sidecar);
  write_text_file(folder / "Set.lumvikrec.wav", "RIFF");
  auto trusted = recording_summary(path);
  ASSERT_TRUE(trusted);
  EXPECT_EQ(trusted->frames, 99u);
  EXPECT_TRUE(trusted->music);
  EXPECT_EQ(trusted->size_bytes, std::filesystem::file_size(path));
  std::filesystem::remove(folder / "Set.lumvikrec.wav");
  // The sidecar is unchanged here; removing the music file alone turns the answer to false.
  EXPECT_FALSE(recording_summary(path)->music);

  // Invalid sidecars are replaced by a recomputed one.
  for (const std::string& bad : std::vector<std::string>{"{not json", "{\"file\": 1}", sidecar + " x", "[]"}) {
    write_text_file(folder / "Set.lumvikrec.json", bad);
    auto rebuilt = recording_summary(path);
    ASSERT_TRUE(rebuilt) << bad;
    // One of the bad sidecars is the 99-frame one with text added after its end, so 1 shows that
    // nothing of it was used.
    EXPECT_EQ(rebuilt->frames, 1u) << bad;
    // The file on disk was replaced as well, not just the returned summary corrected.
    EXPECT_TRUE(parse_recording_summary(read_text_file(folder / "Set.lumvikrec.json"))) << bad;
  }
}

TEST(RecordingsList, DamagedRecordingsAreLeftOutOrListedFromTheirSidecar) {
  ScratchFolder folder;
  make_recording(folder / "good.lumvikrec", "2024-01-02", 10);
  make_recording(folder / "kept.lumvikrec", "2024-01-01", 10);
  // A damaged recording with a valid sidecar is still listed from it.
  write_bytes(folder / "kept.lumvikrec", bytes_of("garbage"));
  write_bytes(folder / "magic.lumvikrec", bytes_of("NOTLUMVIK......"));
  write_bytes(folder / "short.lumvikrec", bytes_of("LUM"));
  // A correct start that claims a description of 4294967295 bytes, with none following.
  std::vector<std::uint8_t> absurd = {'L', 'U', 'M', 'V', 'I', 'K', 0, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  write_bytes(folder / "absurd.lumvikrec", absurd);
  // A folder can carry a recording's name too and must not be listed.
  std::filesystem::create_directory(folder / "folder.lumvikrec");

  EXPECT_EQ(files_of(list_recording_summaries(folder.path())), (std::vector<std::string>{"good.lumvikrec", "kept.lumvikrec"}));
  // A recording that can't be read gets no sidecar; otherwise the next listing would take it from
  // there.
  EXPECT_FALSE(std::filesystem::exists(folder / "magic.lumvikrec.json"));
}

// Sparse files of empty frames (a header, then zeros: time 0, port 0, no values) far past
// the frame bound: streamed up to the bound and left out, no sidecar made for them, and a
// replay refuses them with the bound's text.
TEST(RecordingsList, RecordingsPastTheBoundsAreLeftOutAsDamaged) {
  ScratchFolder folder;
  make_recording(folder / "good.lumvikrec", "2024-01-02", 10);
  const auto header = encode_recording_header(RecordingMeta{"big", "2024-01-03", "live", "0.35.0"});
  for (const auto* name : {"200mb.lumvikrec", "2gb.lumvikrec"}) {
    write_bytes(folder / name, header);
    // Growing a file this way fills it with zeros, and every 8 zero bytes read as one empty frame.
    // 200,000,000 bytes thus hold nearly 25 million frames. The other file is exactly as large as
    // the size bound allows.
    std::filesystem::resize_file(folder / name, std::string_view(name) == "2gb.lumvikrec" ? kMaxRecordingBytes : 200'000'000);
  }
  EXPECT_EQ(files_of(list_recording_summaries(folder.path())), (std::vector<std::string>{"good.lumvikrec"}));
  EXPECT_FALSE(std::filesystem::exists(folder / "200mb.lumvikrec.json"));
  auto read = read_recording(folder / "200mb.lumvikrec");
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().message, too_many_frames_text());

  // One byte past the size bound is refused before a frame is read.
  std::filesystem::resize_file(folder / "2gb.lumvikrec", kMaxRecordingBytes + 1);
  auto scanned = scan_recording(folder / "2gb.lumvikrec");
  ASSERT_FALSE(scanned);
  EXPECT_EQ(scanned.error().message, "larger than " + std::to_string(kMaxRecordingBytes) + " bytes");
}

TEST(RecordingNames, SanitisesTrimsCutsAndNumbers) {
  // Spaces at the ends are trimmed, but a tab there becomes a dash, as do a colon, a slash and a
  // byte that isn't valid UTF-8. Accented and Japanese letters stay. A name with nothing left
  // becomes "Show", and long ones are cut to 80.
  struct Case {
    std::string display;
    std::string base;
  } cases[] = {
      {"Gig: 1/2", "Gig- 1-2"},
      {"   ", "Show"},
      {"", "Show"},
      {"  Club night  ", "Club night"},
      {"Set\t", "Set-"},
      {std::string(100, 'a'), std::string(80, 'a')},
      {"Café 東京 (1)_x.y", "Café 東京 (1)_x.y"},
      {"a\xff" "b", "a-b"},
  };
  for (const auto& c : cases) EXPECT_EQ(sanitize_recording_name(c.display), c.base) << c.display;
  // The cut counts characters, not bytes: 79 letters and one two-byte é make 80 characters in 81
  // bytes, and the é isn't split.
  EXPECT_EQ(sanitize_recording_name(std::string(79, 'a') + "éé"), std::string(79, 'a') + "é");

  ScratchFolder folder;
  // The name is sanitised first, so the spaces around it are gone before looking for a free one.
  // Numbering starts at 2.
  EXPECT_EQ(unique_recording_path(folder.path(), " Show "), folder / "Show.lumvikrec");
  write_text_file(folder / "Show.lumvikrec", "");
  EXPECT_EQ(unique_recording_path(folder.path(), "Show"), folder / "Show (2).lumvikrec");
  // Leftover music of an earlier recording of that name keeps the name taken.
  write_text_file(folder / "Show (2).lumvikrec.m4a", "");
  write_text_file(folder / "Show (3).wav", "");
  write_text_file(folder / "Show (4).lumvikrec.wav", "");
  // 2, 3 and 4 are each blocked by a music file alone, whether or not its name includes the
  // recording extension.
  EXPECT_EQ(unique_recording_path(folder.path(), "Show"), folder / "Show (5).lumvikrec");
}

TEST(RecordingNames, CheckRefusesNamesThatLeaveTheFolder) {
  std::filesystem::path folder = "/recordings/show-1";
  // The length 3 is needed for the last entry; without it the string would end at the zero byte
  // and be a plain "a".
  for (const std::string& bad : std::vector<std::string>{"", "a/b", "a\\b", "..", "/etc/passwd", std::string("a\0b", 3)}) {
    auto checked = check_recording_name(folder, bad);
    ASSERT_FALSE(checked) << bad;
    EXPECT_EQ(checked.error().message, "invalid recording name");
  }
  // Only the path matters to this check: the recording extension isn't required, and dots are
  // refused only as "..".
  for (std::string good : {"Set.lumvikrec", ".", "no extension", "..."}) {
    auto checked = check_recording_name(folder, good);
    ASSERT_TRUE(checked) << good;
    EXPECT_EQ(*checked, folder / good);
  }
}

}  // namespace
}  // namespace lumvik
