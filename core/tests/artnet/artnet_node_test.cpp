/*
 * Runs a real Art-Net node over UDP and plays the controller against it. Datagrams go from
 * Controller through the node into the shared DMX store, and the tests look at the replies, the
 * store, the status or the pump's messages. The node works on its own threads, so results are
 * awaited with wait_for before they are checked. Most tests use a free loopback port; the port
 * conflict test needs the real 6454.
 */
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <memory>
#include <set>
#include <thread>
#include <nlohmann/json.hpp>

#include "artnet/artnet_test_support.h"
#include "core/artnet/node_slots.h"
#include "core/artnet/node_status.h"
#include "core/artnet/poll_reply.h"
#include "core/dmx/dmx_sinks.h"
#include "core/dmx/pump.h"

namespace lumvik {
namespace {

using namespace std::chrono_literals;
using test::Bytes;
using test::wait_for;

// A free UDP port on this computer, for a node that must not disturb a real one on 6454.
std::uint16_t free_port() {
  // Port 0 lets the system choose. The probe lives only inside this function, and the number is
  // handed on for the node to bind; 0 comes back when no socket could be opened.
  auto probe = open_plain_udp_socket(kLoopbackAddress, 0, 0);
  return probe ? probe->local_endpoint().port : 0;
}

NodeStartOptions loopback_options(NodeConfig config = default_node_config()) {
  // Applies to a config passed in by the caller as well.
  config.reply_broadcast = false;  // tests never broadcast
  NodeStartOptions options;
  options.config = config;
  options.port = free_port();
  // A fixed list with just the loopback interface, so the expected reply does not depend on the
  // computer's network cards.
  options.list_interfaces = [] {
    return std::vector<NetInterface>{
        {"lo", kLoopbackAddress, Ipv4::from_octets(255, 0, 0, 0), std::nullopt, std::nullopt, true}};
  };
  return options;
}

// The controller's side: a socket on 127.0.0.1 that sends to the node and reads replies.
struct Controller {
  Controller() : socket(*open_plain_udp_socket(kLoopbackAddress, 0, 2000)) {}
  void send(const Bytes& datagram, std::uint16_t port) const {
    // ASSERT_TRUE returns from send() alone; the calling test goes on, with the failure recorded.
    ASSERT_TRUE(socket.send_to(Endpoint{kLoopbackAddress, port}, datagram));
  }
  std::optional<Bytes> receive() const {
    Bytes buffer(2048);
    const Received r = socket.receive(buffer);
    // Any outcome other than a datagram becomes nothing, which callers assert on.
    if (r.kind != Received::Kind::datagram) return std::nullopt;
    buffer.resize(r.size);
    return buffer;
  }
  UdpSocket socket;
};

struct Node {
  // Shared with the node and kept across restarts, so frames stored by one node are still there
  // for the next.
  std::shared_ptr<LiveShared> live = std::make_shared<LiveShared>();
  NodeSlot slot;
  NodeErrorSlot error;
  // Needs a running node, because the slot is dereferenced without a check; tests assert slot.node
  // first. The mutex is held while the status is taken.
  NodeStatus status() {
    std::lock_guard lock(slot.mutex);
    return node_status(*slot.node, NodeClock::now());
  }
};

TEST(ArtNetNode, AnswersAnArtPollWithThe239ByteReply) {
  Node node;
  const auto options = loopback_options();
  start_node(node.slot, node.error, node.live, options);
  ASSERT_TRUE(node.slot.node) << node.error.error->message;

  Controller controller;
  controller.send(test::art_poll(), options.port);
  const auto reply = controller.receive();
  ASSERT_TRUE(reply);
  // Checked before the bytes, so a wrong length is reported as such and not as a long byte
  // difference.
  ASSERT_EQ(reply->size(), 239u);

  const Bytes expected =
      test::expected_default_reply(kLoopbackAddress, std::nullopt, false, "#0001 [0001] Power On Tests successful");
  EXPECT_EQ(*reply, expected);

  const NodeStatus status = node.status();
  EXPECT_EQ(status.polls, 1u);
  EXPECT_EQ(status.advertised_ip, kLoopbackAddress);
  ASSERT_EQ(status.controllers.size(), 1u);
  // The one poll above is enough to list this socket as a polling controller.
  EXPECT_TRUE(status.controllers[0].polling);
  EXPECT_TRUE(status.same_ip_as_controller);  // shared mode, polled from its own address
}

TEST(ArtNetNode, ArtDmxFramesReachTheStoreAndLeaveThePumpAsChannelMessages) {
  Node node;
  const auto options = loopback_options();
  start_node(node.slot, node.error, node.live, options);
  ASSERT_TRUE(node.slot.node);
  auto page = std::make_shared<test::FakeChannel>();
  subscribe_dmx(*node.live, "main", page);

  Controller controller;
  controller.send(test::art_dmx(0x12, {10, 20, 30}), options.port);
  controller.send(test::art_dmx(0x02, Bytes(512, 7)), options.port);
  // Both universes must be in the store before the pump runs once, or it could send a single
  // record. The lambda gives the store's mutex back before the pump is called.
  ASSERT_TRUE(wait_for([&] {
    std::lock_guard lock(node.live->dmx_mutex);
    return node.live->dmx.universes.size() == 2;
  }));
  pump_send_dirty(*node.live);

  const auto records = page->records();
  ASSERT_EQ(records.size(), 2u);
  // Records come out by port address, not by arrival: 0x12 was sent first, yet 0x02 leads.
  EXPECT_EQ(records[0].port_address, 0x02);
  EXPECT_EQ(records[0].data, Bytes(512, 7));
  EXPECT_EQ(records[1].port_address, 0x12);
  EXPECT_EQ(records[1].data, (Bytes{10, 20, 30}));
}

TEST(ArtNetNode, FiltersRepeatsCountsGapsAndKeepsUniverseStatisticsOverUdp) {
  Node node;
  auto options = loopback_options();
  // With time standing still for the node, the repeat falls within 8 ms however slowly the
  // datagrams arrive.
  const auto frozen = NodeClock::now();
  options.clock = [frozen] { return frozen; };  // every frame arrives "at once"
  start_node(node.slot, node.error, node.live, options);
  ASSERT_TRUE(node.slot.node);

  Controller controller;
  controller.send(test::art_dmx(1, {0, 5, 5}, 10), options.port);
  controller.send(test::art_dmx(1, {0, 5, 5}, 11), options.port);  // a repeat within 8 ms
  controller.send(test::art_dmx(1, {0, 5, 6}, 13), options.port);  // 12 missed: one gap
  ASSERT_TRUE(wait_for([&] {
    const auto s = node.status();
    // Each of the three datagrams ends up either as a filtered repeat or as a counted frame, here
    // 1 + 2, so a sum of 3 means all have been handled.
    return s.duplicate_frames + (s.universes.empty() ? 0 : s.universes[0].frames) == 3;
  }));

  const auto json = to_json(node.status());
  EXPECT_EQ(json["duplicateFrames"], 1);
  const auto& universe = json["universes"][0];
  EXPECT_EQ(universe["portAddress"], 1);
  EXPECT_EQ(universe["frames"], 2);
  // Sequence 11 is followed by 13.
  EXPECT_EQ(universe["sequenceGaps"], 1);
  EXPECT_EQ(universe["channels"], 3);
  // The latest data is 0, 5, 6, so two of the three channels are not zero.
  EXPECT_EQ(universe["nonZeroChannels"], 2);
  EXPECT_EQ(universe["senders"][0], to_string(controller.socket.local_endpoint()));
  EXPECT_EQ(universe["fps"], 2);
}

TEST(ArtNetNode, ReportsPortInUseOn6454AndRestartClearsItOnceThePortIsFree) {
  // The test needs to hold the port itself, so it is skipped when another program already has it.
  auto holder = open_plain_udp_socket(kAnyAddress, 6454, 0);  // no sharing options: exclusive
  if (!holder) GTEST_SKIP() << "UDP 6454 is taken on this computer: " << holder.error().text();

  Node node;
  NodeStartOptions options;  // the production socket plan on 6454
  // These options do not come from loopback_options(), so broadcasts have to be turned off here.
  options.config.reply_broadcast = false;
  start_node(node.slot, node.error, node.live, options);
  EXPECT_FALSE(node.slot.node);
  ASSERT_TRUE(node.error.error);
  EXPECT_EQ(node.error.error->code, "port_in_use");
  EXPECT_EQ(node.error.error->message, "UDP 6454 on 0.0.0.0 is held exclusively by another app");

  *holder = UdpSocket();
  // The same call serves as a restart: a successful start also clears the error left by the failed
  // one.
  start_node(node.slot, node.error, node.live, options);  // restart_node
  ASSERT_TRUE(node.slot.node);
  EXPECT_FALSE(node.error.error);
  EXPECT_EQ(node.slot.node->socket_names(), std::vector<std::string>{"0.0.0.0:6454"});
}

TEST(ArtNetNode, OwnAddressModeOpensTwoSocketsAndFailsOnAnAddressNotHere) {
  Node node;
  auto options = loopback_options(own_address_node_config(kLoopbackAddress));
  const std::string port = std::to_string(options.port);
  start_node(node.slot, node.error, node.live, options);
  ASSERT_TRUE(node.slot.node);
  EXPECT_EQ(node.slot.node->socket_names(),
            (std::vector<std::string>{"127.0.0.1:" + port, "0.0.0.0:" + port + " (polls)"}));

  // Thread names are cut to the 15 characters Linux keeps.
  const auto thread_names = [] {
    std::set<std::string> names;
    // Linux lists a process's threads as folders here, each with the thread's name in its comm
    // file. A thread may end during the walk; its name is then skipped.
    if (DIR* tasks = opendir("/proc/self/task")) {
      while (const dirent* entry = readdir(tasks)) {
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        if (std::getline(comm, name)) names.insert(name);
      }
      closedir(tasks);
    }
    return names;
  };
  EXPECT_TRUE(wait_for([&] {
    const auto names = thread_names();
    return names.count("artnet 127.0.0.") == 1 && names.count("artnet 0.0.0.0:") == 1;
  }));

  // The address belongs to a range reserved for documentation, so no computer is expected to have
  // it. Replacing the whole config brings back its own broadcast setting, which is why that is
  // turned off again.
  options.config = own_address_node_config(Ipv4::from_octets(192, 0, 2, 7));
  options.config.reply_broadcast = false;
  start_node(node.slot, node.error, node.live, options);
  // The node that ran before is gone too: a failed start leaves the slot empty.
  EXPECT_FALSE(node.slot.node);
  ASSERT_TRUE(node.error.error);
  EXPECT_EQ(node.error.error->code, "address_not_available");
  EXPECT_EQ(node.error.error->message, "address 192.0.2.7 is not set up on this computer");
}

TEST(ArtNetNode, RestartsWhileFramesArriveIntoTheSameStore) {
  Node node;
  const auto options = loopback_options();
  start_node(node.slot, node.error, node.live, options);
  Controller controller;
  controller.send(test::art_dmx(0, {1}), options.port);
  // The frame must be stored before the restarts, since the last check counts on universe 0 being
  // there.
  ASSERT_TRUE(wait_for([&] {
    std::lock_guard lock(node.live->dmx_mutex);
    return node.live->dmx.universes.count(0) == 1;
  }));

  // Two restarts in a row on the same port: the second can succeed only if the first node's socket
  // does not stand in its way.
  start_node(node.slot, node.error, node.live, options);
  start_node(node.slot, node.error, node.live, options);
  ASSERT_TRUE(node.slot.node);
  EXPECT_EQ(node.slot.node->socket_names().size(), 1u);
  EXPECT_EQ(node.status().universes.size(), 0u);  // a new node starts its statistics anew

  controller.send(test::art_dmx(1, {2}), options.port);
  ASSERT_TRUE(wait_for([&] {
    std::lock_guard lock(node.live->dmx_mutex);
    return node.live->dmx.universes.count(1) == 1;
  }));
  std::lock_guard lock(node.live->dmx_mutex);
  // Universe 0 came through the first node and universe 1 through the last, so restarting did not
  // empty the store.
  EXPECT_EQ(node.live->dmx.universes.size(), 2u);
}

}  // namespace
}  // namespace lumvik
