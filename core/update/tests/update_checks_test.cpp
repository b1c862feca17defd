/*
 * Tests the checks around an update other than the install itself: version order, manifest,
 * release notes, skipped version and signature. The tests set accepted inputs against bad ones,
 * often in a table, and compare messages where the reason for a refusal matters. The
 * skipped-version test writes to a temporary folder, and the signature test needs minisign
 * installed.
 */
#include <gtest/gtest.h>

#include "core/base/sha256.h"
#include "core/update/minisign.h"
#include "core/update/release_notes.h"
#include "core/update/skipped_update.h"
#include "core/update/update_manifest.h"
#include "core/update/version_order.h"
#include "update_test_support.h"

namespace lumvik {
namespace {

using namespace lumvik::testing;

TEST(UpdateVersions, order_releases_and_pre_releases) {
  const auto newer = [](const char* a, const char* b) { return is_newer_version(a, b).value(); };
  EXPECT_TRUE(newer("0.36.0", "0.35.0"));
  EXPECT_TRUE(newer("1.0.0", "0.99.99"));
  // Numbers compare as numbers: as text, "10" would sort before "9".
  EXPECT_TRUE(newer("0.35.10", "0.35.9"));
  EXPECT_FALSE(newer("0.35.0", "0.35.0"));
  // Build metadata after "+" has no part in the order, so these two count as equal.
  EXPECT_FALSE(newer("0.35.0+build.7", "0.35.0"));
  // A pre-release comes before its release. Among pre-releases the dot-separated parts decide from
  // the left, so "beta" beats "alpha" before the ".1" matters.
  EXPECT_TRUE(newer("0.35.0", "0.35.0-rc.1"));
  EXPECT_TRUE(newer("0.35.0-rc.2", "0.35.0-rc.1"));
  EXPECT_TRUE(newer("0.35.0-rc.10", "0.35.0-rc.9"));
  EXPECT_TRUE(newer("0.35.0-beta", "0.35.0-alpha.1"));
  EXPECT_FALSE(newer("0.34.9", "0.35.0"));
  // In turn: too few parts, too many, a leading zero, a letter in front, an empty pre-release, an
  // empty part between dots, and no text.
  for (const char* bad : {"1.2", "1.2.3.4", "01.2.3", "v1.2.3", "1.2.3-", "1.2.3-a..b", ""}) {
    EXPECT_FALSE(parse_version(bad)) << bad;
  }
}

TEST(UpdateManifest, reads_the_platform_entry_and_refuses_what_cannot_be_checked) {
  const std::string good_hash(64, 'a');
  // The raw string ends right after the hash's opening quote, so the spliced digits complete the
  // JSON string.
  const std::string manifest = R"({"version":"0.36.0","notes":"Faster <b>beams</b>","pub_date":"2024-05-01T00:00:00Z",
    "platforms":{"linux-x86_64":{"url":"https://dl.example/lumvik.zip","signature":"c2ln","size":1234,"sha256":")" +
                               good_hash + R"("}}})";
  const auto update = read_update_manifest(manifest, "linux-x86_64");
  ASSERT_TRUE(update) << update.error().message;
  EXPECT_EQ(update->version, "0.36.0");
  EXPECT_EQ(update->notes, "Faster <b>beams</b>");  // passed on as it stands
  EXPECT_EQ(update->archive.url, "https://dl.example/lumvik.zip");
  EXPECT_EQ(update->archive.size, 1234u);
  EXPECT_EQ(update->archive.sha256, good_hash);

  const auto entry = [&](const std::string& fields) {
    return R"({"version":"0.36.0","platforms":{"linux-x86_64":{)" + fields + "}}}";
  };
  const std::string sig = R"("signature":"c2ln")";
  const std::string hash = R"("sha256":")" + good_hash + "\"";
  struct Case {
    std::string text;
    const char* error;
  };
  // A size of 0 is a number outside the limits, while -1 does not count as a size at all, hence
  // the different texts. The "soon" case has no platform either, so it also pins that the version
  // is checked first. A repeated key spoils the whole text; neither value wins.
  const Case cases[] = {
      {R"({"version":"0.36.0","platforms":{"linux-aarch64":{}}})", "no archive for linux-x86_64"},
      {entry(R"("url":"http://dl.example/a.zip","size":1,)" + sig + "," + hash), "not https: http://dl.example/a.zip"},
      {entry(R"("url":"ftp://x","size":1,)" + sig + "," + hash), "not https"},
      {entry(R"("url":"https://x","size":0,)" + sig + "," + hash), "out of bounds"},
      {entry(R"("url":"https://x","size":99999999999,)" + sig + "," + hash), "out of bounds"},
      {entry(R"("url":"https://x","size":-1,)" + sig + "," + hash), "no size"},
      {entry(R"("url":"https://x","size":1,)" + sig + R"(,"sha256":"abc")"), "no SHA-256"},
      {entry(R"("url":"https://x","size":1,)" + hash), "no signature"},
      {R"({"version":"soon","platforms":{}})", "not a version"},
      {R"({"version":"0.36.0","version":"0.37.0"})", "not a JSON object"},
      {"[]", "not a JSON object"},
  };
  for (const auto& c : cases) {
    const auto read = read_update_manifest(c.text, "linux-x86_64");
    ASSERT_FALSE(read) << c.text;
    EXPECT_NE(read.error().message.find(c.error), std::string::npos) << read.error().message;
  }
  // Without platforms the top-level fields name the archive.
  EXPECT_TRUE(read_update_manifest(R"({"version":"0.36.0","url":"https://x","size":1,)" + sig + "," + hash + "}",
                                   "linux-x86_64"));
}

TEST(ReleaseNotes, read_both_forms_and_give_nothing_for_any_fault) {
  // `member` is spliced in behind the version, so it brings its own leading comma; the empty
  // string leaves `releaseNotes` out.
  const auto notes = [](const std::string& member) {
    return read_release_notes(nlohmann::ordered_json::parse(R"({"version":"0.36.0")" + member + "}")).dump();
  };
  // Both inputs list "en" first, and the object form also carries an unknown "extra". The result
  // has sorted languages, a fixed member order and the markup untouched.
  const std::string expected =
      R"([{"version":"0.36.0","notes":[{"type":"new","text":{"de":"Neu","en":"<img src=x onerror=alert(1)>"}}]}])";
  EXPECT_EQ(notes(R"(,"releaseNotes":[{"version":"0.36.0","extra":1,"notes":[{"text":{"en":"<img src=x onerror=alert(1)>","de":"Neu"},"type":"new"}]}])"),
            expected);
  EXPECT_EQ(notes(R"(,"releaseNotes":[["0.36.0",[["new",{"en":"<img src=x onerror=alert(1)>","de":"Neu"}]]]])"), expected);
  // Covers a missing list, a list of the wrong type, a missing version, a text that is a number,
  // texts that are no object, and one-element arrays at both record levels.
  for (const char* damaged : {"", R"(,"releaseNotes":{})", R"(,"releaseNotes":[{"notes":[]}])",
                              R"(,"releaseNotes":[{"version":"1","notes":[{"type":"new","text":{"en":1}}]}])",
                              R"(,"releaseNotes":[{"version":"1","notes":[{"type":"new","text":"x"}]}])",
                              R"(,"releaseNotes":[["1"]])", R"(,"releaseNotes":[{"version":"1","notes":[["new"]]}])"}) {
    EXPECT_EQ(notes(damaged), "[]") << damaged;
  }
}

TEST(SkippedUpdate, validates_the_version_and_reads_it_back_trimmed) {
  TempFolder folder;
  // The folder "data" does not exist yet: the first read finds no file, and the write has to
  // create the folder.
  const auto path = folder / "data/skipped-update.txt";
  EXPECT_FALSE(read_skipped_version(path));
  ASSERT_TRUE(skip_update_version(path, "1.2.0-beta+3"));
  EXPECT_EQ(read_text(path), "1.2.0-beta+3");
  // 65 characters is one over the limit, and the last text ends in the two UTF-8 bytes of a
  // non-ASCII letter.
  for (std::string bad : {std::string(""), std::string("1.2.0 beta"), std::string("1.2/0"), std::string(65, '1'),
                          std::string("1.2.\xC3\xA9")}) {
    auto refused = skip_update_version(path, bad);
    ASSERT_FALSE(refused) << bad;
    EXPECT_EQ(refused.error().message, "invalid version");
  }
  EXPECT_TRUE(skip_update_version(path, std::string(64, '1')));
  write_text(path, "1.2.0\n");
  EXPECT_EQ(read_skipped_version(path), "1.2.0");
  write_text(path, " \n\t");
  EXPECT_FALSE(read_skipped_version(path));
  // The version is valid, so the refusal has to come from the path.
  EXPECT_FALSE(skip_update_version(folder / "p.ssproj/skipped-update.txt", "1.0.0"));
}

TEST(Minisign, accepts_its_own_signatures_and_refuses_every_other) {
  MinisignKey key;
  ASSERT_TRUE(key.ok()) << "minisign is not installed";
  const auto public_key = parse_minisign_public_key(key.public_key());
  ASSERT_TRUE(public_key) << public_key.error().message;
  // 152 Base64 characters hold at least 112 bytes, so this is a whole key file; the 42-byte key
  // record alone would take 56.
  EXPECT_EQ(key.public_key().size(), 152u);

  const auto archive = program_archive();
  const std::string prehashed = key.sign(archive);
  const std::string legacy = key.sign(archive, true);
  EXPECT_TRUE(verify_minisign(*public_key, prehashed, archive));
  EXPECT_TRUE(verify_minisign(*public_key, legacy, archive));

  auto changed = archive;
  // One flipped bit keeps the size, so only the content differs from what was signed.
  changed.back() ^= 1;
  MinisignKey other;
  const auto refused = verify_minisign(*public_key, prehashed, changed);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "The signature verification failed");
  // The archive is intact here; only the key is wrong.
  EXPECT_FALSE(verify_minisign(*public_key, other.sign(archive), archive));
  EXPECT_FALSE(verify_minisign(*public_key, "not base64!", archive));
  EXPECT_FALSE(verify_minisign(*public_key, base64_of("untrusted comment: x\nRWQ=\n"), archive));

  // A changed trusted comment breaks the global signature.
  std::string file = *decode_base64(prehashed).transform([](auto bytes) { return std::string(bytes.begin(), bytes.end()); });
  // The leading line break keeps the search from matching inside "untrusted comment: " on the
  // first line.
  const auto at = file.find("\ntrusted comment: ");
  // 18 is the length of the searched text, so the "x" lands at the start of the comment. The
  // archive's signature still holds, which leaves the global one to refuse.
  file.insert(at + 18, "x");
  EXPECT_FALSE(verify_minisign(*public_key, base64_of(file), archive));

  EXPECT_FALSE(parse_minisign_public_key("abc"));
  // Two lines are there, but the first lacks the prefix a key file starts with.
  EXPECT_FALSE(parse_minisign_public_key(base64_of("hello\nworld\n")));
}

}  // namespace
}  // namespace lumvik
