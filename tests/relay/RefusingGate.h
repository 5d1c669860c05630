/*
 * Listens on a port of its own and handles each connection on one acceptor thread, which either
 * plays out a refusal itself or connects to the node and starts a pipe thread for the pair. Pipe
 * threads only copy bytes and shut connections down; closing the descriptors is left to the
 * destructor. That split keeps a descriptor number from being reused while a thread still works
 * with it. Tests point a client at url() and read from refused() how many connections were turned
 * away.
 */
#pragma once
// A loopback port in front of one relay node that turns the first few
// connections away the way a node refuses a key (its greeting with a
// challenge, then "Authorization Violation") and passes the later ones
// through to the node unchanged.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RefusingGate {
public:
    RefusingGate(int nodePort, int refusals) : nodePort_(nodePort), refusals_(refusals) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        // Port 0 lets the system choose a free port, and getsockname below reads back which one it
        // was.
        sockaddr_in addr = loopback(0);
        bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(listener_, 8);
        socklen_t len = sizeof addr;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, when the listener and port are ready for the thread to use.
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~RefusingGate() {
        // Set before the shutdown, so that the acceptor finds it when accept wakes up.
        stopping_ = true;
        shutdown(listener_, SHUT_RDWR);
        // Only the acceptor adds to pipes_ and open_, so once it has ended, the list of threads to
        // join can no longer grow.
        acceptor_.join();
        close(listener_);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Shutting down, not closing, wakes the pipe threads from poll while their descriptors
            // stay reserved. They are closed after the joins.
            for (int fd : open_) shutdown(fd, SHUT_RDWR);
        }
        for (std::thread& t : pipes_) t.join();
        for (int fd : open_) close(fd);
    }
    RefusingGate(const RefusingGate&) = delete;
    RefusingGate& operator=(const RefusingGate&) = delete;

    std::string url() const { return "nats://127.0.0.1:" + std::to_string(port_); }
    int refused() const { return refused_.load(); }

private:
    static sockaddr_in loopback(int port) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        return addr;
    }
    static void sendAll(int fd, const std::string& text) {
        for (std::size_t sent = 0; sent < text.size();) {
            // send may take only part of the text, hence the loop. MSG_NOSIGNAL makes a vanished
            // peer an error here instead of a SIGPIPE that would end the test program.
            const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }

    void acceptLoop() {
        for (;;) {
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0 || stopping_) {
                if (client >= 0) close(client);
                return;
            }
            // Counted before the exchange starts, so refused() may already include a connection
            // that is still being turned away. With refusals 2, the first two connections are
            // refused and the third goes through.
            if (refused_ < refusals_) {
                ++refused_;
                refuse(client);
                continue;
            }
            const int node = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr = loopback(nodePort_);
            // If the node is down, the client just sees its connection close, and this does not
            // count as a refusal.
            if (connect(node, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
                close(node);
                close(client);
                continue;
            }
            std::lock_guard<std::mutex> lock(mutex_);
            open_.push_back(client);
            open_.push_back(node);
            // Both descriptors are captured by value, as the locals are gone once the loop goes
            // round.
            pipes_.emplace_back([client, node] { pipe(client, node); });
        }
    }

    // The node's side of a refused key: greeting, the client's CONNECT and
    // PING, the error, the end.
    static void refuse(int client) {
        sendAll(client, "INFO {\"server_id\":\"gate\",\"version\":\"2.9.10\",\"proto\":1,\"host\":\"127.0.0.1\","
                        "\"port\":4222,\"headers\":true,\"max_payload\":8192,\"auth_required\":true,"
                        "\"nonce\":\"tH3Ch4lLeNg\"}\r\n");
        // Gathers everything heard so far, because TCP may split the PING line across two reads.
        // If the client hangs up first, the loop ends and the refusal is finished anyway.
        std::string heard;
        char buffer[4096];
        while (heard.find("PING\r\n") == std::string::npos) {
            const ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            heard.append(buffer, static_cast<std::size_t>(n));
        }
        sendAll(client, "-ERR 'Authorization Violation'\r\n");
        close(client);
    }

    static void pipe(int a, int b) {
        // The two ends sit at index 0 and 1, so what is read from i goes to 1 - i.
        pollfd fds[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
        char buffer[16384];
        for (;;) {
            // Waits without a time limit; data, a hang-up or the destructor's shutdown ends the
            // wait.
            if (poll(fds, 2, -1) < 0) break;
            bool done = false;
            for (int i = 0; i < 2 && !done; ++i) {
                // Hang-ups and errors are read as well, so that recv returns 0 or less and ends
                // the pipe.
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                const ssize_t n = recv(fds[i].fd, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    done = true;
                    break;
                }
                sendAll(fds[1 - i].fd, std::string(buffer, static_cast<std::size_t>(n)));
            }
            if (done) break;
        }
        // When either end is finished both are shut down, so the other peer learns of it too.
        shutdown(a, SHUT_RDWR);
        shutdown(b, SHUT_RDWR);
    }

    int nodePort_;
    int refusals_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> refused_{0};
    std::mutex mutex_;
    // Both descriptors of every connection passed through, including those that have ended, until
    // the destructor closes them.
    std::vector<int> open_;
    std::vector<std::thread> pipes_;
    std::thread acceptor_;
};
