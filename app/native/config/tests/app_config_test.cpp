/*
 * Checks the context's fixed window, texts and sizes, and that the service settings arrive
 * unchanged from the build.
 */
#include "app/native/config/app_config.h"
#include "app/native/config/build_settings.h"

#include <gtest/gtest.h>

namespace lumvik {
namespace {

TEST(AppConfig, configures_only_the_main_window_and_the_outside_services_of_the_build) {
  // An empty table is enough, because building the context stores its address and reads nothing
  // from it.
  AssetTable empty;
  AppContext context = build_generated_context(empty);
  ASSERT_NE(context.window("main"), nullptr);
  EXPECT_EQ(context.window("mini"), nullptr);
  const WindowSpec& main = *context.window("main");
  EXPECT_EQ(main.page, "/index.html");
  EXPECT_EQ(std::tuple(main.width, main.height, main.min_width, main.min_height), std::tuple(1280, 720, 960, 620));
  EXPECT_EQ(main.background_rgba, 0x0D0E12FFu);
  // A length check stands in for the whole text, so any edit of the policy that changes its length
  // must change this number too.
  EXPECT_EQ(context.security_policy.size(), 100u);
  // The size counts bytes: the text has 50 characters, and its dash takes three bytes in UTF-8,
  // which gives 52.
  EXPECT_EQ(context.product.description.size(), 52u);
  // Only the build's settings name a service (the test build points them at a stand-in).
  EXPECT_EQ(context.updater.has_value(), *build_settings::kUpdateEndpoint != '\0' && *build_settings::kUpdatePublicKey != '\0');
  EXPECT_EQ(context.services.analytics_host, build_settings::kAnalyticsHost);
  EXPECT_EQ(context.services.crash_report_dsn, build_settings::kCrashReportDsn);
  EXPECT_EQ(context.services.gdtf_share_url, build_settings::kGdtfShareUrl);
  EXPECT_EQ(context.services.assistant_url, build_settings::kAssistantUrl);
}

}  // namespace
}  // namespace lumvik
