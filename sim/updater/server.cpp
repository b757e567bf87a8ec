// updater_server TITLE: a stand-in for the updater server, steered through files in the current directory.
//
// It listens on 127.0.0.1 port 8124 and then shows a window of that title. To each connection it sends the
// file "reply" and nothing more; while there is no such file it stays silent. When the client has gone, the
// file "received" appears with all that the client sent.
#include <winsock2.h>

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

void serve(SOCKET client) {
  if (std::ifstream file{"reply", std::ios::binary}) {
    const std::string reply(std::istreambuf_iterator<char>(file), {});
    file.close();
    send(client, reply.data(), static_cast<int>(reply.size()), 0);
    shutdown(client, SD_SEND);
  }
  std::ofstream received("receiving", std::ios::binary);
  char buffer[256];
  for (int count; (count = recv(client, buffer, sizeof buffer, 0)) > 0;) received.write(buffer, count);
  received.close();
  closesocket(client);
  MoveFileExA("receiving", "received", MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

int main(int argc, char** argv) {
  WSADATA winsock;
  if (argc != 2 || WSAStartup(MAKEWORD(2, 2), &winsock) != 0) return 1;
  const SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(8124)};
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 1) != 0) {
    std::fputs("updater_server: port 8124 is taken\n", stderr);
    return 1;
  }
  std::thread([listener] {
    for (;;) serve(accept(listener, nullptr, nullptr));
  }).detach();

  CreateWindowA("STATIC", argv[1], WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  for (MSG message; GetMessageA(&message, nullptr, 0, 0) > 0;) DispatchMessageA(&message);
}
