// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace wt::net {

// The host of an address ("radio.example.org" of "http://user@radio.example.org:8000/live"),
// "" when it is no URL. libcurl's parser reads it, as it reads the address to connect.
std::string UrlHost(const std::string& url);

}  // namespace wt::net
