// UpdaterLink: talks to the updater server on this machine, and finds or ends its process.
#include <winsock2.h>

#include <windows.h>

#include <array>
#include <memory>
#include <string_view>

#include "addon.h"
#include "debug_line.h"

namespace {

constexpr const char* kServerAddress = "127.0.0.1";
constexpr u_short kServerPort = 8124;
constexpr WORD kWinsockVersion = MAKEWORD(2, 2);
constexpr size_t kMaxRequestSize = 1023;
constexpr int kMaxReplySize = 100;
constexpr UINT kTerminatedExitCode = 4;

// For the connection, and again for the reply: the application is frozen meanwhile.
constexpr long kPatienceSeconds = 10;

struct WinsockEnder {
  void operator()(const WSADATA* /*started*/) const { WSACleanup(); }
};

struct SocketCloser {
  void operator()(const SOCKET* connection) const { closesocket(*connection); }
};

// Answers as select does: 0 when the time ran out.
int wait_for(fd_set* readable, fd_set* writable, fd_set* failed) {
  timeval patience{.tv_sec = kPatienceSeconds};
  return select(0, readable, writable, failed, &patience);
}

// Switches between the blocking transfers of the exchange and a connect that can be given up.
bool set_blocking(SOCKET connection, bool blocking) {
  u_long nonblocking = blocking ? 0 : 1;
  return ioctlsocket(connection, FIONBIO, &nonblocking) == 0;
}

bool connect_to_server(SOCKET connection) {
  sockaddr_in server{.sin_family = AF_INET, .sin_port = htons(kServerPort)};
  server.sin_addr.s_addr = inet_addr(kServerAddress);
  if (!set_blocking(connection, false)) return false;
  if (connect(connection, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0) {
    if (WSAGetLastError() != WSAEWOULDBLOCK) return false;
    fd_set connected{1, {connection}};
    fd_set refused{1, {connection}};
    if (wait_for(nullptr, &connected, &refused) <= 0 || FD_ISSET(connection, &refused)) return false;
  }
  return set_blocking(connection, true);
}

// A send that fails shows as a missing reply.
void send_text(SOCKET connection, std::string_view text) {
  send(connection, text.data(), static_cast<int>(text.size()), 0);
}

// What one receive brings, up to its first zero byte. Empty when the server has gone.
std::string receive_reply(SOCKET connection) {
  fd_set readable{1, {connection}};
  const int ready = wait_for(&readable, nullptr, nullptr);
  if (ready == 0) return "ClientSocket receive timed out!";
  std::array<char, kMaxReplySize + 1> reply{};
  if (ready > 0) recv(connection, reply.data(), kMaxReplySize, 0);
  return reply.data();
}

// Answers the server's reply, or the text of a failure.
std::string exchange_with_server(const std::string& request) {
  if (request.size() > kMaxRequestSize) return "Request is too long!";

  WSADATA winsock{};
  if (WSAStartup(kWinsockVersion, &winsock) != 0) return "WSAStartup Failed!";
  const std::unique_ptr<WSADATA, WinsockEnder> winsock_owner(&winsock);
  if (winsock.wVersion != kWinsockVersion) return "WSADATA version is not correct!";

  const SOCKET connection = socket(AF_INET, SOCK_STREAM, 0);
  if (connection == INVALID_SOCKET) return "create clientSocket failed!";
  const std::unique_ptr<const SOCKET, SocketCloser> socket_owner(&connection);
  if (!connect_to_server(connection)) return "ClientSocket connect failed!";

  send_text(connection, request);
  std::string reply = receive_reply(connection);
  send_text(connection, "END");
  return reply;
}

}  // namespace

namespace UpdaterLink {

void Initialization(const addon::Call& call) {
  DEBUG_LINE("in_Initialization");
  addon::answer(call, 1);
}

// Only logs its argument; it starts nothing.
void Executefile(const addon::Call& call) {
  DEBUG_LINE("Executefile");
  const uint32_t iProfile = addon::uint32_argument(call, 0);
  DEBUG_LINE(addon::format_message("iProfile:%x", iProfile));
}

// The request is the second argument; the first is not used.
void SendMessageToServer(const addon::Call& call) {
  const std::string outcome = exchange_with_server(addon::text_argument(call, 1));
  DEBUG_LINE(outcome);
  addon::answer(call, outcome);
}

void FindWindowProcess(const addon::Call& call) {
  const std::string title = addon::text_argument(call, 0);
  addon::answer(call, FindWindowA(nullptr, title.c_str()) ? 1 : 0);
}

// Ends the process that owns the window of this title, without waiting for it.
void TerminateProcess(const addon::Call& call) {
  const std::string title = addon::text_argument(call, 0);
  // The empty title would find any window that has none, and end a process that has nothing to do with us.
  HWND window = title.empty() ? nullptr : FindWindowA(nullptr, title.c_str());
  DEBUG_LINE("FindWindow");
  if (!window) return addon::answer(call, "Not Found Updater App Server!!!");

  DEBUG_LINE("GetWindowThreadProcessId");
  DWORD process_id = 0;
  GetWindowThreadProcessId(window, &process_id);
  DEBUG_LINE("OpenProcess PROCESS_TERMINATE");
  const std::unique_ptr<void, decltype(&CloseHandle)> process(
      process_id != 0 ? OpenProcess(PROCESS_TERMINATE, FALSE, process_id) : nullptr, CloseHandle);
  if (process) DEBUG_LINE("TerminateProcess");
  const bool terminated = process && ::TerminateProcess(process.get(), kTerminatedExitCode);
  addon::answer(call, terminated ? "Exit App Updater Server" : "Terminate Updater App Server Failed!");
}

}  // namespace UpdaterLink

ADDON_MODULE(UpdaterLink, ADDON_METHOD(UpdaterLink, Initialization), ADDON_METHOD(UpdaterLink, Executefile),
             ADDON_METHOD(UpdaterLink, SendMessageToServer), ADDON_METHOD(UpdaterLink, FindWindowProcess),
             ADDON_METHOD(UpdaterLink, TerminateProcess))
