/*
 * Checks that a download yields the text of description.xml from a served archive, and which error
 * stands for each kind of unusable answer. Archives are built with libzip on disk, read back as
 * bytes and served over the test proxy. Bodies that don't look like an archive give `server`; real
 * archives the GDTF reader refuses give `notGdtf` with the reader's own text.
 */
#include <gtest/gtest.h>

#include <zip.h>

#include "core/files/tests/temp_folder.h"
#include "core/gdtf/gdtf_archive.h"
#include "core/gdtf_share/share_download.h"
#include "core/gdtf_share/tests/share_server.h"

namespace lumvik {
namespace {

using testing::HttpResponse;
using testing::ShareServer;
using testing::TempFolder;

// A real zip made with libzip: name -> content, deflated.
std::string zip_with(const std::vector<std::pair<std::string, std::string>>& members) {
  TempFolder folder;
  const auto path = folder / "file.gdtf";
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  // Bound by reference on purpose: with a last argument of 0, zip_source_buffer neither copies nor
  // frees the data, and libzip reads it only in zip_close. The members must stay alive until then.
  for (const auto& [name, data] : members) {
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  }
  // The file is written here, so it can't be read back any earlier.
  zip_close(archive);
  return testing::read_text(path);
}

// Serves one response for file 42 and downloads it. The base address has a path of its own, /gdtf,
// so the request must keep that path. of() may be called again: it registers the new response
// under the same path, and the server's counts run on over all calls.
struct Download {
  TempFolder root;
  ShareServer proxy;
  std::expected<std::string, ShareError> of(HttpResponse response) {
    proxy.answer("/gdtf/v1/files/42", std::move(response));
    return gdtf_share_download(ShareService{root / "gdtf-share", proxy.server.base_url() + "/gdtf", proxy.https}, 42);
  }
};

TEST(ShareDownload, gives_the_description_of_a_gdtf_archive) {
  Download download;
  const std::string description = R"(<?xml version="1.0"?><GDTF DataVersion="1.2"><FixtureType Name="Spot"/></GDTF>)";
  auto text = download.of(HttpResponse{200, {}, zip_with({{"description.xml", description}, {"wheels/g1.png", "png"}})});
  ASSERT_TRUE(text) << text.error().message;
  EXPECT_EQ(*text, description);
  EXPECT_EQ(download.proxy.server.requests().at(0).target, "/gdtf/v1/files/42");
}

TEST(ShareDownload, refuses_what_is_no_gdtf_file) {
  Download download;
  // The status is 200, so only the body can give this page away.
  auto html = download.of(HttpResponse{200, {{"Content-Type", "text/html"}}, "<html>Sign in</html>"});
  ASSERT_FALSE(html);
  EXPECT_EQ(html.error().code, "server");
  EXPECT_EQ(html.error().message, "lumvik's GDTF Share server gave an answer lumvik can't use (not a GDTF file).");

  // Only the first two bytes of a zip's four-byte signature: too short to be judged an archive.
  auto short_body = download.of(HttpResponse{200, {}, "PK"});
  ASSERT_FALSE(short_body);
  EXPECT_EQ(short_body.error().code, "server");

  // A sound zip, so it gets past the first check and fails only when the reader looks for
  // description.xml.
  auto no_description = download.of(HttpResponse{200, {}, zip_with({{"model.3ds", "mesh"}})});
  ASSERT_FALSE(no_description);
  EXPECT_EQ(no_description.error().code, "notGdtf");
  EXPECT_EQ(no_description.error().message,
            gdtf_error_text(GdtfReadError{GdtfReadError::Kind::NoDescription, {}}));
}

TEST(ShareDownload, refuses_a_description_that_inflates_past_the_readers_bound) {
  Download download;
  // A few hundred kilobytes of zip that would unpack to 24 MiB.
  const std::string bomb = zip_with({{"description.xml", std::string(24u * 1024 * 1024, ' ')}});
  // Makes sure that the download itself is small, under 1 MiB, so that the refusal can only come
  // from the unpacked size.
  ASSERT_LT(bomb.size(), 1u << 20);
  auto text = download.of(HttpResponse{200, {}, bomb});
  ASSERT_FALSE(text);
  EXPECT_EQ(text.error().code, "notGdtf");
  EXPECT_EQ(text.error().message, gdtf_error_text(GdtfReadError{GdtfReadError::Kind::TooBig, {}}));
}

TEST(ShareDownload, passes_refused_statuses_and_needs_an_address) {
  Download download;
  auto gone = download.of(HttpResponse{404, {}, R"({"error":"notFound"})"});
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error().code, "notFound");

  auto off = gdtf_share_download(ShareService{download.root / "gdtf-share", "", download.proxy.https}, 42);
  ASSERT_FALSE(off);
  EXPECT_EQ(off.error().code, "unavailable");
  EXPECT_EQ(download.proxy.server.connections(), 1u);  // only the 404 above
}

}  // namespace
}  // namespace lumvik
