/*
 * Answers the page's GDTF Share commands and queues the start-up task. Commands that work on the
 * list or a download build a new ShareService from the current config, so no service object is
 * kept between calls. List and download failures reject with a serialized share error, a browser
 * failure with plain text.
 */
#include "app/native/handlers/gdtf_share_handlers.h"

#include "app/native/handlers/register_commands.h"

#include "core/desktop/open_in_browser.h"
#include "core/gdtf_share/share_client.h"
#include "core/gdtf_share/share_download.h"
#include "core/gdtf_share/share_list.h"
#include "core/gdtf_share/share_startup.h"

namespace lumvik {

ShareService share_service_of(const GdtfShareConfig& config) {
  return ShareService{config.dir, config.base_url, share_https_settings(config.ca_file)};
}

void register_gdtf_share_commands(CommandRegistry& registry) {
  registry.add("gdtf_share_status", [](CommandCall& call) {
    const auto fetched_at = share_list_fetched_at(share_service_of(call.gdtf_share()));
    nlohmann::ordered_json status = nlohmann::ordered_json::object();
    // The key is present in either case; null tells the page that there is no fetch time.
    status["listFetchedAt"] = fetched_at ? nlohmann::ordered_json(*fetched_at) : nlohmann::ordered_json(nullptr);
    call.reply.resolve(status);
  });
  registry.add("gdtf_share_list", [](CommandCall& call) {
    auto list = gdtf_share_list(share_service_of(call.gdtf_share()), call.args.boolean("refresh"));
    if (!list) return call.reply.reject(serialize_share_error(list.error()));
    call.reply.resolve(share_list_json(*list));
  });
  registry.add("gdtf_share_download", [](CommandCall& call) {
    auto description = gdtf_share_download(share_service_of(call.gdtf_share()), call.args.u64("rid"));
    if (!description) return call.reply.reject(serialize_share_error(description.error()));
    call.reply.resolve(nlohmann::json(std::move(*description)));
  });
  registry.add("gdtf_share_open_site", [](CommandCall& call) {
    // The address is a constant, so the page can ask for the site but not choose what opens.
    if (auto opened = open_in_browser(kGdtfShareSite); !opened) {
      return call.reply.reject_text("Couldn't open the browser: " + opened.error().message);
    }
    call.reply.resolve_null();
  });
}

void start_gdtf_share_startup(TaskPool& pool, const GdtfShareConfig& config) {
  // The folder and the service name are copied into the task, because it may run after the config
  // reference has ended. The keychain is created inside the task and lives for that one run.
  pool.post([dir = config.dir, service = config.credential_service] {
    SecretServiceKeychain keychain;
    gdtf_share_startup(dir, service, keychain);
  });
}

}  // namespace lumvik
