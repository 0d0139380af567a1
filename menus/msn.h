// The global msn: the message of the day. Each time the main menu is built it asks the maker's web
// server (a setting of the game's configuration; none set, no request) for "msn/msg.txt"
// ("msg_test.txt" in development runs), once, with a 2 s time-out, when the device is online.
// The reply is a JSON object with a numeric "id" and, under language codes ("ENG", "IT"...), an
// object with "title" and "descr". A message whose id is above the settings' lastMsg is shown once
// in the popup overlay, in the player's language or else in English; its id is stored in lastMsg
// (and the settings written) just before it shows.
//
// What comes from the server is outside input: the reply is read only when it is complete, below
// kMaxReplyBytes and well-formed; the id must be a finite number of magnitude below kMaxId; the
// texts are shown as plain text, without control characters, cut to kMaxTitleChars and
// kMaxDescrChars. Anything else is ignored with one console line and changes nothing.
//
// A message is shown only over the main menu, never over a room: one that arrives while the menu
// is not shown (or while another popup or the options panel is up) waits and shows as soon as the
// menu is shown again.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/network.h"

namespace msn {

inline constexpr double kTimeoutMs = 2000;
inline constexpr size_t kMaxReplyBytes = 64 * 1024;
inline constexpr double kMaxId = 1e9;
inline constexpr size_t kMaxTitleChars = 80;
inline constexpr size_t kMaxDescrChars = 600;

// Starts the fetch (menu entry): nothing when offline or without a server.
void show();
// The address fetched now ("" when the configuration names no server).
std::string address();

// A checked message: what would be shown.
struct Message {
    double id = 0;
    std::string title, descr;
};
// Reads a decoded reply for the player's language; nullopt (and the reason in why) when it is
// not a message to show now: no valid id, not newer than lastMsg, no entry in the language or "ENG".
std::optional<Message> readMessage(const nlohmann::json& reply, std::string* why = nullptr);
// A decoded reply: shown now when the menu is shown, else kept until it is.
void handleMessage(const nlohmann::json& reply);
// A message waits for the menu.
bool hasPending();
// Requests sent since the game started (tests).
int requestCount();

// Plain text for the popup: control characters out (line breaks kept), at most maxChars characters.
std::string plainText(const std::string& text, size_t maxChars);

}  // namespace msn

// The network listener that receives the reply.
void msgListener(const engine::HttpResponse& response);
