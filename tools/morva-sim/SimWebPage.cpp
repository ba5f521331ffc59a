// The devices' web pages: HTTP/1.0 on TCP port 80 of each device's address, a small page
// naming the device, so that the finder's links and morva-find --check-web reach a page.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "Simulator.h"

namespace {

constexpr unsigned short kWebPort = 80;

std::string HtmlText(const std::string& text) {
    std::string html;
    for (const char c : text) {
        switch (c) {
            case '<':
                html += "&lt;";
                break;
            case '>':
                html += "&gt;";
                break;
            case '&':
                html += "&amp;";
                break;
            default:
                html += c;
        }
    }
    return html;
}

}  // namespace

void Simulator::OpenWebPages() {
    for (size_t i = 0; i < m_devices.size(); ++i) {
        const SimDevice& device = m_devices[i];
        if (device.web == SimDevice::WebPage::None)
            continue;
        const int nDevice = static_cast<int>(i) + 1;
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr =
            device.nAddress != 0 ? device.nAddress : m_options.bindAddress.s_addr;
        local.sin_port = htons(kWebPort);
        const int nOn = 1;
        if (fd >= 0)
            setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &nOn, sizeof nOn);
        // drop: a queue of one, filled by a connection of its own that is never taken,
        // so that the system ignores every further attempt, as a filtering firewall does.
        const bool bDrop = device.web == SimDevice::WebPage::Drop;
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
            listen(fd, bDrop ? 0 : 16) != 0) {
            Log("device %d cannot serve its web page on port %u: %s", nDevice, kWebPort,
                std::strerror(errno));
            if (fd >= 0)
                close(fd);
            continue;
        }
        m_webSockets.push_back(fd);
        if (!bDrop) {
            m_webPages.push_back({fd, nDevice, &device});
            Log("device %d serves its web page on port %u", nDevice, kWebPort);
            continue;
        }
        const int fdFiller = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
        sockaddr_in self = local;
        if (self.sin_addr.s_addr == 0)
            self.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fdFiller >= 0)
            m_webSockets.push_back(fdFiller);
        if (fdFiller < 0 ||
            connect(fdFiller, reinterpret_cast<sockaddr*>(&self), sizeof self) != 0) {
            Log("device %d cannot fill its web page's queue: %s", nDevice, std::strerror(errno));
            continue;
        }
        Log("device %d drops every connection to its web page on port %u", nDevice, kWebPort);
    }
}

void Simulator::ServeWebPage(size_t nPage) {
    const WebPage& page = m_webPages[nPage];
    sockaddr_in from{};
    socklen_t nLength = sizeof from;
    const int fd =
        accept4(page.fdListen, reinterpret_cast<sockaddr*>(&from), &nLength, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    // The request is read as far as it came within a moment; a connection that only
    // checks the port (morva-find --check-web) sends nothing and has closed by then.
    const timeval wait{0, 200000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char request[2048];
    const ssize_t nRequest = recv(fd, request, sizeof request, 0);
    if (nRequest > 0) {
        const std::string name = HtmlText(page.pDevice->serialNumber);
        const std::string body = "<!DOCTYPE html>\n<html><head><title>morva device " + name +
                                 "</title></head>\n<body><h1>morva device " + name +
                                 "</h1></body></html>\n";
        const std::string response =
            "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
            std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        send(fd, response.data(), response.size(), MSG_NOSIGNAL);
    }
    char szFrom[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &from.sin_addr, szFrom, sizeof szFrom);
    Log(nRequest > 0 ? "device %d served its web page to %s"
                     : "device %d: %s opened its web page "
                       "and sent nothing",
        page.nDevice, szFrom);
    close(fd);
}
