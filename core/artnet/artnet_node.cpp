/*
 * Starts and stops an Art-Net node that listens on one or two UDP sockets, each with its own
 * thread. launch_node opens the planned sockets, builds one NodeShared and starts a thread per
 * opened socket; each thread runs node_receive_loop, which passes datagrams to handle_datagram
 * until the stop flag is set. The threads hold the shared state through a shared_ptr, and
 * RunningNode joins them on stop or destruction.
 */
#include "core/artnet/artnet_node.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "core/artnet/artnet_packet.h"
#include "core/artnet/node_handler.h"
#include "core/net/thread_name.h"

namespace lumvik {
namespace {

class SocketReplySender final : public ReplySender {
 public:
  explicit SocketReplySender(const UdpSocket& socket) : socket_(socket) {}
  bool send_to(const Endpoint& to, std::span<const std::uint8_t> bytes) override { return socket_.send_to(to, bytes); }

 private:
  const UdpSocket& socket_;
};

// Socket and shared_ptr are taken by value, so the thread owns its socket and keeps the shared
// state alive until it returns.
void node_thread_main(std::shared_ptr<NodeShared> node, UdpSocket socket, std::string name) {
  set_current_thread_name(name);
  node_receive_loop(*node, socket);
}

}  // namespace

RunningNode::RunningNode(std::shared_ptr<NodeShared> shared, std::vector<std::string> socket_names,
                         std::vector<std::thread> threads)
    : shared_(std::move(shared)), socket_names_(std::move(socket_names)), threads_(std::move(threads)) {}

RunningNode::~RunningNode() { stop(); }

// The flag only ends the loops and carries no other data, so relaxed order is enough; join does
// the synchronising. The joinable test lets the destructor run stop again after an explicit call.
void RunningNode::stop() {
  shared_->stop.store(true, std::memory_order_relaxed);
  for (auto& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
}

std::vector<PlannedSocket> node_socket_plan(const NodeBind& bind, std::uint16_t port) {
  const std::string port_text = std::to_string(port);
  if (bind.mode == BindMode::shared) return {{kAnyAddress, "0.0.0.0:" + port_text, true}};
  return {{bind.address, to_string(bind.address) + ":" + port_text, true},
          {kAnyAddress, "0.0.0.0:" + port_text + " (polls)", false}};
}

void node_receive_loop(NodeShared& node, const UdpSocket& socket) {
  std::array<std::uint8_t, art_net::kMaxDatagram> buffer{};
  SocketReplySender replies(socket);
  while (!node.stop.load(std::memory_order_relaxed)) {
    const Received received = socket.receive(buffer);
    switch (received.kind) {
      case Received::Kind::retry:
        continue;
      case Received::Kind::failed: {
        {
          std::lock_guard lock(node.mutex);
          push_node_error(node.state, "receive: " + socket_error_text(received.error_number));
        }
        // Sleeps after the lock is released, so a socket that keeps failing neither spins nor
        // holds up the other thread.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        continue;
      }
      case Received::Kind::datagram:
        if (received.from_ipv6) continue;
        handle_datagram(node, replies, std::span<const std::uint8_t>(buffer.data(), received.size), received.source);
        break;
    }
  }
}

std::expected<std::unique_ptr<RunningNode>, NodeStartError> launch_node(const NodeStartOptions& options,
                                                                          DmxSink sink) {
  std::vector<UdpSocket> sockets;
  std::vector<std::string> names;
  std::deque<std::string> errors;
  for (const PlannedSocket& planned : node_socket_plan(options.config.bind, options.port)) {
    // The sockets are all opened before any thread starts, so a required one that fails can return
    // with no thread to join.
    auto socket = open_artnet_socket(planned.address, options.port);
    if (!socket) {
      if (planned.required) return std::unexpected(socket.error());
      errors.push_back("can't hear broadcast polls: " + socket.error().text());
      continue;
    }
    sockets.push_back(std::move(*socket));
    names.push_back(planned.label);
  }

  auto listed = options.list_interfaces ? options.list_interfaces() : std::vector<NetInterface>{};
  auto shared = std::make_shared<NodeShared>(options.config, std::move(sink), options.list_interfaces,
                                             std::move(listed), NodeClock::now(), std::move(errors));
  // Set before the first thread exists, since the handlers call now without taking the mutex.
  if (options.clock) shared->now = options.clock;
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < sockets.size(); ++i) {
    try {
      threads.emplace_back(node_thread_main, shared, std::move(sockets[i]), "artnet " + names[i]);
    } catch (const std::system_error&) {
      // An exception leaving here would destroy threads already started and still joinable, which
      // ends the process through std::terminate anyway.
      std::fputs("spawn Art-Net thread\n", stderr);
      std::abort();
    }
  }
  return std::make_unique<RunningNode>(std::move(shared), std::move(names), std::move(threads));
}

}  // namespace lumvik
