/*
 * Logs in to a node over a raw socket and then collects the messages sent to one player. The
 * constructor does the whole login on the caller's thread and only then starts a reader thread,
 * which from there on is the sole user of the receive buffers. Received bytes pass from socket
 * bytes to frames to protocol text, and from there to decoded messages. Callers get copies of
 * those under one lock, while a second lock keeps frames sent by the two threads apart.
 */
#pragma once
// A player as a browser speaks to the relay: a WebSocket to a node, the
// relay's text protocol inside it, the player's key signing the node's
// challenge. Only what docs/battle-relay.md tells a browser client to do.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nats/nats.h>
#include <nlohmann/json.hpp>

#include "desktop/battle/BattleWire.h"
#include "desktop/battle/RelaySettings.h"

// One object is one connection and owns its socket and thread, hence no copying. Check ready()
// before publishing; when it is false, why() holds the reason.
class WebSocketPlayer {
public:
    // Connects, upgrades, signs the challenge and subscribes, in that order. A step that fails
    // notes the reason and returns with ready_ still false and no thread running; the destructor
    // still closes the socket.
    WebSocketPlayer(int port, const battle::RelaySettings& s) : me_(s.player) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            why_ = "no node at port " + std::to_string(port);
            return;
        }
        const std::string upgrade = "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                    "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
        sendAll(upgrade);
        std::string answer;
        // Reads until the blank line that ends the HTTP header, or until a read fails or times
        // out.
        while (answer.find("\r\n\r\n") == std::string::npos && readSome(answer)) {
        }
        if (answer.rfind("HTTP/1.1 101", 0) != 0) {
            why_ = "no upgrade: " + answer;
            return;
        }
        // The node may send its first frame right behind the header, in the same read. Those bytes
        // are kept, or the greeting would be lost.
        buffered_ = answer.substr(answer.find("\r\n\r\n") + 4);
        // INFO carries the challenge to sign.
        std::string info = nextLine();
        if (info.rfind("INFO ", 0) != 0) {
            why_ = "no greeting: " + info;
            return;
        }
        nlohmann::json j = nlohmann::json::parse(info.substr(5), nullptr, false);
        std::string seed;
        // Reading one word leaves out the line end after the seed.
        std::ifstream(s.seedFile) >> seed;
        nats_Open(-1);  // the relay library, ready before its first use here
        unsigned char* signature = nullptr;
        int length = 0;
        if (nats_Sign(seed.c_str(), j.value("nonce", "").c_str(), &signature, &length) != NATS_OK) {
            why_ = "cannot sign the challenge";
            return;
        }
        const std::string sig = base64url(signature, static_cast<std::size_t>(length));
        // nats_Sign allocates the signature and leaves it to the caller to free.
        free(signature);
        nlohmann::json connectOptions = {{"verbose", false}, {"pedantic", false}, {"nkey", s.nkey}, {"sig", sig},
                                         {"protocol", 1},    {"headers", false},  {"lang", "browser"}};
        // The node handles the commands in order, so a PONG shows that the login was accepted and
        // the inbox subscription is in place. With verbose off, no +OK comes for each command.
        sendFrame("CONNECT " + connectOptions.dump() + "\r\nSUB " + battle::inboxSubjectFor(me_) + " 1\r\nPING\r\n");
        // Other lines are skipped. An empty one means that nothing came within the time limit or
        // that the connection closed.
        for (std::string line = nextLine(); !line.empty(); line = nextLine()) {
            if (line == "PONG") {
                ready_ = true;
                break;
            }
            if (line.rfind("-ERR", 0) == 0) {
                why_ = line;
                break;
            }
        }
        if (ready_) {
            // Started last, because nextLine() works on unlocked buffers that the login was using
            // until now.
            reader_ = std::thread([this] { readLoop(); });
        } else if (why_.empty()) {
            why_ = "no answer to the login";
        }
    }
    ~WebSocketPlayer() {
        // The order matters: the flag ends the loop, shutdown wakes a reader waiting on the
        // socket, and the join comes before close so that the reader never uses a closed
        // descriptor.
        stopping_ = true;
        if (fd_ >= 0) shutdown(fd_, SHUT_RDWR);
        if (reader_.joinable()) reader_.join();
        if (fd_ >= 0) close(fd_);
    }
    WebSocketPlayer(const WebSocketPlayer&) = delete;
    WebSocketPlayer& operator=(const WebSocketPlayer&) = delete;

    bool ready() const { return ready_; }
    const std::string& why() const { return why_; }
    void publish(const std::string& subject, const battle::WireMessage& m) {
        const std::string body = battle::encode(m);
        // The size counts the body alone, without the line end after it: a body of "hello" is
        // announced as 5.
        sendFrame("PUB " + subject + " " + std::to_string(body.size()) + "\r\n" + body + "\r\n");
    }
    // Returns everything heard since login, in order of arrival. Nothing is removed, so repeated
    // calls see the earlier messages again.
    std::vector<battle::WireMessage> heard() {
        std::lock_guard<std::mutex> lock(mutex_);
        return heard_;
    }

private:
    // Three bytes become four characters, and a short last group gets no padding: one byte gives
    // two characters, two give three. The single byte 0xFF splits into 63 and 48, which is "_w".
    static std::string base64url(const unsigned char* data, std::size_t n) {
        static const char* ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
        std::string out;
        for (std::size_t i = 0; i < n; i += 3) {
            std::uint32_t v = static_cast<std::uint32_t>(data[i]) << 16;
            if (i + 1 < n) v |= static_cast<std::uint32_t>(data[i + 1]) << 8;
            if (i + 2 < n) v |= data[i + 2];
            out += ALPHABET[(v >> 18) & 63];
            out += ALPHABET[(v >> 12) & 63];
            if (i + 1 < n) out += ALPHABET[(v >> 6) & 63];
            if (i + 2 < n) out += ALPHABET[v & 63];
        }
        return out;
    }
    void sendAll(const std::string& bytes) {
        // The test thread publishes while the reader answers pings; the lock keeps one frame from
        // landing inside another.
        std::lock_guard<std::mutex> lock(sendMutex_);
        for (std::size_t sent = 0; sent < bytes.size();) {
            // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed
            // connection into an error return instead of a signal that would end the test program.
            ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }
    // One binary frame, masked as every client frame must be.
    void sendFrame(const std::string& payload) {
        std::string frame;
        // A final frame with the binary opcode, 2.
        frame += static_cast<char>(0x82);
        // The high bit says that a mask follows. Lengths below 126 fit in this byte; otherwise 126
        // announces two length bytes, high one first: 300 is sent as 0xFE, 0x01, 0x2C.
        if (payload.size() < 126) {
            frame += static_cast<char>(0x80 | payload.size());
        } else {
            frame += static_cast<char>(0x80 | 126);
            frame += static_cast<char>((payload.size() >> 8) & 0xFF);
            frame += static_cast<char>(payload.size() & 0xFF);
        }
        // One generator per thread, since frames are built before the send lock is taken.
        static thread_local std::mt19937 dice(std::random_device{}());
        unsigned char mask[4];
        for (unsigned char& b : mask) b = static_cast<unsigned char>(dice());
        frame.append(reinterpret_cast<char*>(mask), 4);
        for (std::size_t i = 0; i < payload.size(); ++i) frame += static_cast<char>(payload[i] ^ mask[i % 4]);
        sendAll(frame);
    }
    // Waits at most three seconds; a timeout, a closed connection and an error all return false.
    bool readSome(std::string& into) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 3000) <= 0) return false;
        char chunk[4096];
        ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        into.append(chunk, static_cast<std::size_t>(n));
        return true;
    }
    // The relay's bytes out of the node's (unmasked) frames.
    bool unwrapFrames() {
        for (;;) {
            // A frame that has not fully arrived stays in raw_ until a later call finds the rest.
            if (raw_.size() < 2) return true;
            std::size_t length = static_cast<unsigned char>(raw_[1]) & 0x7F, header = 2;
            if (length == 126) {
                if (raw_.size() < 4) return true;
                // Length bytes 1 and 44 give 256 + 44 = 300.
                length = (static_cast<unsigned char>(raw_[2]) << 8) | static_cast<unsigned char>(raw_[3]);
                header = 4;
            } else if (length == 127) {
                if (raw_.size() < 10) return true;
                length = 0;
                for (int i = 2; i < 10; ++i) length = (length << 8) | static_cast<unsigned char>(raw_[static_cast<std::size_t>(i)]);
                header = 10;
            }
            if (raw_.size() < header + length) return true;
            const int opcode = raw_[0] & 0x0F;
            // Text, binary and continuation payloads are joined into one stream, as a protocol
            // line may span frames. Control frames are dropped.
            if (opcode == 1 || opcode == 2 || opcode == 0) text_ += raw_.substr(header, length);
            raw_.erase(0, header + length);
        }
    }
    std::string nextLine() {
        for (;;) {
            raw_ += buffered_;
            buffered_.clear();
            // What has already arrived is unwrapped before reading again; otherwise the call could
            // wait for a line it already holds.
            unwrapFrames();
            std::size_t end = text_.find("\r\n");
            if (end != std::string::npos) {
                std::string line = text_.substr(0, end);
                text_.erase(0, end + 2);
                return line;
            }
            if (stopping_ || !readSome(buffered_)) return "";
        }
    }
    std::string nextBytes(std::size_t n) {
        // The two extra bytes are the line end after a message body. The body is cut by its size,
        // so line ends inside it do no harm.
        while (text_.size() < n + 2) {
            raw_ += buffered_;
            buffered_.clear();
            unwrapFrames();
            if (text_.size() >= n + 2) break;
            if (stopping_ || !readSome(buffered_)) return "";
        }
        std::string bytes = text_.substr(0, n);
        text_.erase(0, n + 2);
        return bytes;
    }
    void readLoop() {
        while (!stopping_) {
            std::string line = nextLine();
            // An empty line is mostly just a quiet spell; going round again checks stopping_.
            if (line.empty()) continue;
            if (line == "PING") {
                sendFrame("PONG\r\n");
            } else if (line.rfind("MSG ", 0) == 0) {
                // The size is the last field, with or without a reply subject before it: "MSG
                // inbox 1 42" gives 42.
                const std::size_t size = std::stoul(line.substr(line.rfind(' ') + 1));
                // The body is taken out of the stream even if it does not decode, so the next line
                // starts in the right place. The lock comes afterwards, so heard() is not held up
                // while the body is still arriving.
                auto m = battle::decode(nextBytes(size));
                std::lock_guard<std::mutex> lock(mutex_);
                if (m) heard_.push_back(*m);
            }
        }
    }

    std::string me_;
    std::string why_;
    int fd_ = -1;
    bool ready_ = false;
    std::atomic<bool> stopping_{false};
    // Three stages of received data: bytes fresh from the socket, frames not yet unwrapped, and
    // protocol text not yet consumed.
    std::string buffered_, raw_, text_;
    std::mutex sendMutex_;
    std::mutex mutex_;
    std::vector<battle::WireMessage> heard_;
    std::thread reader_;
};
