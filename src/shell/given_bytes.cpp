/*
 * Pairs sealed memory files from a page's extension with later requests that name them by view and
 * token. An arriving file is handed straight to a waiter already registered for its key, or else
 * stored with its arrival time. A take either gets a stored file at once or registers a waiter
 * whose timeout hands it an empty descriptor. Stored files past their lifetime are swept on every
 * arrival and by a one-shot timer. All state lives in two file-level maps without locking.
 */
#include "shell/given_bytes.h"

#include <gio/gunixfdlist.h>

#include <cstring>
#include <map>
#include <utility>

#include "lib/page_access/sealed_files.h"
#include "shell/page_extension/shared_answers.h"

namespace corvanta::shell {
namespace {

constexpr gint64 kUnclaimedLifetimeUs = 60 * G_USEC_PER_SEC;
// The page sends its request after the bytes, so they are there first; this is only a
// bound for a message held up on its way.
constexpr guint kArrivalWaitMs = 5000;

using Key = std::pair<WebKitWebView*, std::string>;

struct Given {
  UniqueFd file;
  gint64 arrived_us = 0;
};

struct Waiter {
  GivenBytesTaker take;
  guint timeout = 0;
};

std::map<Key, Given> given;
std::map<Key, Waiter> waiters;

void drop_unclaimed(gint64 now_us) {
  // Ages are compared in microseconds: a file that arrived at 0 and is swept at 60,000,000 goes.
  std::erase_if(given, [now_us](const auto& entry) { return now_us - entry.second.arrived_us >= kUnclaimedLifetimeUs; });
}

gboolean drop_unclaimed_when_due(gpointer) {
  drop_unclaimed(g_get_monotonic_time());
  return G_SOURCE_REMOVE;
}

gboolean give_up_waiting(gpointer raw) {
  auto* key = static_cast<Key*>(raw);
  auto found = waiters.find(*key);
  if (found != waiters.end()) {
    // The waiter is moved out and erased before the call, so a taker that calls back in finds it
    // gone.
    GivenBytesTaker take = std::move(found->second.take);
    waiters.erase(found);
    take(UniqueFd());
  }
  return G_SOURCE_REMOVE;
}

}  // namespace

bool receive_given_bytes(WebKitWebView* view, WebKitUserMessage* message) {
  if (std::strcmp(webkit_user_message_get_name(message), kGivenBytesMessage) != 0) return false;
  GVariant* parameters = webkit_user_message_get_parameters(message);
  GUnixFDList* fds = webkit_user_message_get_fd_list(message);
  if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(st)")) || !fds ||
      g_unix_fd_list_get_length(fds) != 1) {
    g_warning("[given-bytes] a malformed message was ignored");
    // Still true: the message was of this kind, even though nothing is kept from it.
    return true;
  }
  const char* token = nullptr;
  guint64 size = 0;
  g_variant_get(parameters, "(&st)", &token, &size);
  UniqueFd file(g_unix_fd_list_get(fds, 0, nullptr));  // a duplicate of our own
  if (!file || !is_sealed_file_of_size(file.get(), size)) {
    g_warning("[given-bytes] bytes %s are not sealed at their size; dropped", token);
    return true;
  }
  const Key key{view, token};
  if (auto waiting = waiters.find(key); waiting != waiters.end()) {
    GivenBytesTaker take = std::move(waiting->second.take);
    // Removing the timeout also runs its destroy notify, which frees the heap copy of the key.
    g_source_remove(waiting->second.timeout);
    waiters.erase(waiting);
    take(std::move(file));
    return true;
  }
  const gint64 now = g_get_monotonic_time();
  drop_unclaimed(now);
  given[key] = Given{std::move(file), now};
  // Each stored file adds its own one-shot sweep at 60 + 1 = 61 seconds, by which time that file
  // is past its lifetime.
  g_timeout_add_seconds(static_cast<guint>(kUnclaimedLifetimeUs / G_USEC_PER_SEC) + 1, drop_unclaimed_when_due, nullptr);
  return true;
}

void take_given_bytes(WebKitWebView* view, const std::string& token, GivenBytesTaker take) {
  Key key{view, token};
  if (auto found = given.find(key); found != given.end()) {
    UniqueFd file = std::move(found->second.file);
    given.erase(found);
    return take(std::move(file));
  }
  // A token is taken once: a second request for the same one waits for nothing.
  if (waiters.contains(key)) return take(UniqueFd());
  // The timeout owns a heap copy of the key, freed by the destroy notify whether the timeout fires
  // or is removed.
  const guint timeout = g_timeout_add_full(G_PRIORITY_DEFAULT, kArrivalWaitMs, give_up_waiting, new Key(key),
                                           [](gpointer raw) { delete static_cast<Key*>(raw); });
  waiters.emplace(std::move(key), Waiter{std::move(take), timeout});
}

void forget_given_bytes(WebKitWebView* view) {
  // Only stored files are dropped; waiters of the view end through their own timeouts.
  std::erase_if(given, [view](const auto& entry) { return entry.first.first == view; });
}

}  // namespace corvanta::shell
