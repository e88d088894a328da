// Loaded by WebKit into the web process. Lets the app's own page take large answers that
// the app process hands over in shared memory: over the page's scheme or the message
// bridge, WebKit carries them in 8 KiB pieces, about 100 MB/s. The page takes each one
// once, as text, as bytes or parsed. The page's large writes go the other way: it gives
// the app their bytes in shared memory and its request names them by token. Offered to
// the main frame of the app's origin only; an answer left unclaimed for a minute goes. It
// never gives the page a buffer over memory of its own: the engine ends the process for a
// buffer outside its heap.

#include <fcntl.h>
#include <gio/gunixfdlist.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <webkit2/webkit-web-extension.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "lib/page_access/side_by_side.h"
#include "shell/page_extension/shared_answers.h"

namespace {

using namespace corvanta::shell;

constexpr gint64 kUnclaimedLifetimeUs = 60 * G_USEC_PER_SEC;

struct Waiting {
  int fd = -1;
  size_t size = 0;
  gint64 arrived_us = 0;
};

std::string app_origin;
std::map<std::string, Waiting> waiting;

void drop_unclaimed(gint64 now_us) {
  for (auto it = waiting.begin(); it != waiting.end();) {
    if (now_us - it->second.arrived_us < kUnclaimedLifetimeUs) {
      ++it;
      continue;
    }
    close(it->second.fd);
    it = waiting.erase(it);
  }
}

// Each answer's lifetime is looked at again once it has passed, so that one the page never
// takes goes then, not only when another answer comes.
gboolean drop_unclaimed_when_due(gpointer) {
  drop_unclaimed(g_get_monotonic_time());
  return G_SOURCE_REMOVE;
}

void receive_answer(WebKitUserMessage* message) {
  GVariant* parameters = webkit_user_message_get_parameters(message);
  GUnixFDList* fds = webkit_user_message_get_fd_list(message);
  if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(st)")) || !fds ||
      g_unix_fd_list_get_length(fds) != 1) {
    g_warning("[shared-answers] a malformed answer message was ignored");
    return;
  }
  const char* token = nullptr;
  guint64 size = 0;
  g_variant_get(parameters, "(&st)", &token, &size);
  const int fd = g_unix_fd_list_get(fds, 0, nullptr);  // a duplicate of our own
  if (fd < 0) return;
  struct stat info {};
  if (fstat(fd, &info) != 0 || static_cast<guint64>(info.st_size) != size) {
    g_warning("[shared-answers] answer %s does not hold its size", token);
    close(fd);
    return;
  }
  const gint64 now = g_get_monotonic_time();
  drop_unclaimed(now);
  if (auto earlier = waiting.find(token); earlier != waiting.end()) close(earlier->second.fd);
  waiting[token] = Waiting{fd, static_cast<size_t>(size), now};
  g_timeout_add_seconds(static_cast<guint>(kUnclaimedLifetimeUs / G_USEC_PER_SEC) + 1, drop_unclaimed_when_due, nullptr);
}

gboolean on_user_message(WebKitWebPage*, WebKitUserMessage* message, gpointer) {
  if (std::strcmp(webkit_user_message_get_name(message), kSharedAnswerMessage) != 0) return FALSE;
  receive_answer(message);
  return TRUE;
}

// The answer under the token, taken from the waiting ones; none when none arrived.
std::optional<Waiting> claim(const char* token) {
  auto found = token ? waiting.find(token) : waiting.end();
  if (found == waiting.end()) return std::nullopt;
  const Waiting answer = found->second;
  waiting.erase(found);
  return answer;
}

JSCValue* unreadable(JSCContext* context, const char* token) {
  g_warning("[shared-answers] answer %s could not be read", token);
  return jsc_value_new_null(context);
}

// A large answer costs what touching its fresh pages costs: readers side by side have the
// kernel fault them in on several cores. Below two slices one reader does.
constexpr size_t kSliceBytes = 8 * 1024 * 1024;
constexpr size_t kMostReaders = 4;

bool read_range(int fd, char* into, size_t from, size_t to) {
  while (from < to) {
    const ssize_t n = pread(fd, into + from, to - from, static_cast<off_t>(from));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    from += static_cast<size_t>(n);
  }
  return true;
}

bool all_ascii(const char* bytes, size_t size) {
  uint64_t seen = 0;
  size_t i = 0;
  for (; i + sizeof seen <= size; i += sizeof seen) {
    uint64_t word;
    std::memcpy(&word, bytes + i, sizeof word);
    seen |= word;
  }
  for (; i < size; ++i) seen |= static_cast<unsigned char>(bytes[i]);
  return (seen & 0x8080808080808080ull) == 0;
}

struct Filled {
  bool read = false;
  bool ascii = false;
};

// Reads the file's `size` bytes into `into`; when asked, tells whether all are ASCII.
Filled fill(int fd, char* into, size_t size, bool judge_ascii) {
  if (size == 0) return {true, judge_ascii};
  const size_t readers = std::clamp<size_t>(size / kSliceBytes, 1, kMostReaders);
  const size_t slice = (size + readers - 1) / readers;
  std::vector<Filled> slices(readers);
  const auto read_slice = [&](size_t i) {
    const size_t from = std::min(size, i * slice);
    const size_t to = std::min(size, from + slice);
    slices[i].read = read_range(fd, into, from, to);
    slices[i].ascii = slices[i].read && judge_ascii && all_ascii(into + from, to - from);
  };
  corvanta::run_side_by_side(readers, read_slice);
  Filled whole{true, true};
  for (const Filled& part : slices) {
    whole.read = whole.read && part.read;
    whole.ascii = whole.ascii && part.ascii;
  }
  return whole;
}

// Runs the work on a thread of its own, or here when none can be started.
template <class Work>
void run_aside(Work work) {
  try {
    std::thread(work).detach();
  } catch (const std::system_error&) {
    work();
  }
}

// The last descriptor of a memory file frees its pages as it closes: tens of milliseconds
// for a large answer, spent beside the page rather than on its thread.
void close_aside(int fd) {
  run_aside([fd] { close(fd); });
}

struct Buffered {
  JSCValue* buffer = nullptr;
  bool ascii = false;
};

// The answer's bytes in a new ArrayBuffer of the page's. The engine allows no buffer over
// memory outside its own heap, so they are read into one of its own.
std::optional<Buffered> buffered(JSCContext* context, const Waiting& answer, bool judge_ascii) {
  JSCValue* constructor = jsc_context_get_value(context, "ArrayBuffer");
  JSCValue* buffer =
      jsc_value_constructor_call(constructor, G_TYPE_DOUBLE, static_cast<double>(answer.size), G_TYPE_NONE);
  g_object_unref(constructor);
  gsize length = 0;
  auto* data =
      static_cast<char*>(jsc_value_is_array_buffer(buffer) ? jsc_value_array_buffer_get_data(buffer, &length) : nullptr);
  const bool fits = length == answer.size && (data || answer.size == 0);
  const Filled filled = fits ? fill(answer.fd, data, answer.size, judge_ascii) : Filled{};
  close_aside(answer.fd);
  if (filled.read) return Buffered{buffer, filled.ascii};
  g_object_unref(buffer);
  return std::nullopt;
}

// The bytes as the page's text, read as UTF-8 the way the engine's own call reads them. That
// call copies the string twice; for ASCII bytes, where the two agree, the engine's Latin-1
// decoder writes it once.
JSCValue* text_of(JSCContext* context, const Buffered& bytes) {
  if (!bytes.ascii) {
    gsize length = 0;
    const void* data = jsc_value_array_buffer_get_data(bytes.buffer, &length);
    GBytes* view = g_bytes_new_static(data, length);
    JSCValue* text = jsc_value_new_string_from_bytes(context, view);
    g_bytes_unref(view);
    return text;
  }
  JSCValue* constructor = jsc_context_get_value(context, "TextDecoder");
  JSCValue* decoder = jsc_value_constructor_call(constructor, G_TYPE_STRING, "latin1", G_TYPE_NONE);
  g_object_unref(constructor);
  if (!decoder) return nullptr;
  JSCValue* text = jsc_value_is_object(decoder)
                       ? jsc_value_object_invoke_method(decoder, "decode", JSC_TYPE_VALUE, bytes.buffer, G_TYPE_NONE)
                       : nullptr;
  // The engine keeps the last string a page call answered alive until another one takes its
  // place: reading the decoder's name lets the answer go once the page lets it go.
  if (text) g_object_unref(jsc_value_object_get_property(decoder, "encoding"));
  g_object_unref(decoder);
  if (text && jsc_value_is_string(text)) return text;
  if (text) g_object_unref(text);
  return nullptr;
}

constexpr uintptr_t kLeastDiscardedBytes = 1024 * 1024;

// Gives the buffer's pages back to the system, beside the page: it never sees this buffer,
// and the engine would hold its bytes until its next collection, beside the text made from
// them and everything the page parses out of that. The buffer is held until its pages are
// gone, so that its memory cannot be handed out again meanwhile; its discarded pages read
// as zeros if ever touched again. Takes over the caller's reference.
void discard_aside(JSCValue* buffer) {
  gsize length = 0;
  const auto start = reinterpret_cast<uintptr_t>(jsc_value_array_buffer_get_data(buffer, &length));
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t from = (start + page - 1) & ~(page - 1);
  const uintptr_t to = (start + length) & ~(page - 1);
  // A small answer's buffer is not worth a thread; the collector takes it soon enough.
  if (to <= from || to - from < kLeastDiscardedBytes) {
    g_object_unref(buffer);
    return;
  }
  run_aside([from, to, buffer] {
    madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    // The buffer is let go on the page's thread, where the engine wants it.
    g_idle_add_once([](gpointer held) { g_object_unref(held); }, buffer);
  });
}

// take(token): the answer as a string of the page's (its bytes are UTF-8), or null.
JSCValue* take_text(const char* token, gpointer) {
  JSCContext* context = jsc_context_get_current();
  const std::optional<Waiting> answer = claim(token);
  if (!answer) return jsc_value_new_null(context);
  const std::optional<Buffered> bytes = buffered(context, *answer, true);
  if (!bytes) return unreadable(context, token);
  JSCValue* text = text_of(context, *bytes);
  discard_aside(bytes->buffer);
  return text ? text : unreadable(context, token);
}

// takeBytes(token): the bytes in a new ArrayBuffer of the page's, or null.
JSCValue* take_bytes(const char* token, gpointer) {
  JSCContext* context = jsc_context_get_current();
  const std::optional<Waiting> answer = claim(token);
  if (!answer) return jsc_value_new_null(context);
  const std::optional<Buffered> bytes = buffered(context, *answer, false);
  return bytes ? bytes->buffer : unreadable(context, token);
}

// The answer's bytes mapped read-only and followed by a NUL, which ends the text for the
// parser: past the memory file's size its last page reads as zeros, and a file that fills
// its last page is followed by one anonymous zero page. Shared pages cost no copy.
struct MappedText {
  void* start = nullptr;
  size_t length = 0;
};

std::optional<MappedText> map_with_nul(const Waiting& answer) {
  const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t file_span = (answer.size + page - 1) / page * page;
  const size_t whole = (answer.size + 1 + page - 1) / page * page;
  void* start = mmap(nullptr, whole, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) return std::nullopt;
  if (file_span > 0 &&
      mmap(start, file_span, PROT_READ, MAP_PRIVATE | MAP_FIXED | MAP_POPULATE, answer.fd, 0) == MAP_FAILED) {
    munmap(start, whole);
    return std::nullopt;
  }
  return MappedText{start, whole};
}

// takeParsed(token): [the answer parsed as JSON] once, or null when no such answer arrived.
// The engine parses the shared bytes themselves, as JSON.parse would parse their text: no
// buffer and no string of the whole are made on the way. Throws when they cannot be read.
JSCValue* take_parsed(const char* token, gpointer) {
  JSCContext* context = jsc_context_get_current();
  const std::optional<Waiting> answer = claim(token);
  if (!answer) return jsc_value_new_null(context);
  const std::optional<MappedText> text = map_with_nul(*answer);
  close_aside(answer->fd);
  JSCValue* value = text ? jsc_value_new_from_json(context, static_cast<const char*>(text->start)) : nullptr;
  if (text) munmap(text->start, text->length);
  if (!value) {
    jsc_context_clear_exception(context);
    g_warning("[shared-answers] answer %s could not be read", token);
    jsc_context_throw(context, (std::string("The shared answer ") + token + " could not be read").c_str());
    return jsc_value_new_undefined(context);
  }
  JSCValue* taken = jsc_value_new_array(context, JSC_TYPE_VALUE, value, G_TYPE_NONE);
  g_object_unref(value);
  return taken;
}

// The bytes in a sealed memory file of their own; -1, with errno set, when one cannot be made.
int sealed_copy(const char* bytes, size_t size) {
  const int fd = memfd_create("corvanta-given", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) return -1;
  int failure = 0;
  for (size_t written = 0; written < size && failure == 0;) {
    const ssize_t n = write(fd, bytes + written, size - written);
    if (n > 0) written += static_cast<size_t>(n);
    else if (n == 0) failure = ENOSPC;
    else if (errno != EINTR) failure = errno;
  }
  if (failure == 0 && fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) == 0) return fd;
  if (failure == 0) failure = errno;
  close(fd);
  errno = failure;
  return -1;
}

// give(bytes): hands the bytes of a Uint8Array to the app in a sealed memory file and
// answers the token the page's write names them by. The message goes out before the
// page's request, on the same connection, so the app has the bytes by then. Throws when
// the bytes cannot be handed over.
JSCValue* give_bytes(JSCValue* bytes, gpointer page) {
  static unsigned long long given = 0;
  JSCContext* context = jsc_context_get_current();
  const auto refused = [context](const char* why) {
    jsc_context_throw(context, (std::string("The bytes could not be handed over: ") + why).c_str());
    return jsc_value_new_undefined(context);
  };
  if (!jsc_value_is_typed_array(bytes) || jsc_value_typed_array_get_type(bytes) != JSC_TYPED_ARRAY_UINT8) {
    return refused("they are not a Uint8Array");
  }
  gsize length = 0;
  const auto* data = static_cast<const char*>(jsc_value_typed_array_get_data(bytes, &length));
  const int fd = sealed_copy(data, length);
  if (fd < 0) return refused(std::strerror(errno));
  const std::string token = std::to_string(++given);
  GUnixFDList* fds = g_unix_fd_list_new_from_array(&fd, 1);  // takes the descriptor
  WebKitUserMessage* message = webkit_user_message_new_with_fd_list(
      kGivenBytesMessage, g_variant_new("(st)", token.c_str(), static_cast<guint64>(length)), fds);
  webkit_web_page_send_message_to_view(WEBKIT_WEB_PAGE(page), message, nullptr, nullptr, nullptr);
  g_object_unref(fds);
  return jsc_value_new_string(context, token.c_str());
}

void add_function(JSCContext* context, JSCValue* object, const char* name, GCallback callback) {
  JSCValue* function =
      jsc_value_new_function(context, name, callback, nullptr, nullptr, JSC_TYPE_VALUE, 1, G_TYPE_STRING);
  jsc_value_object_set_property(object, name, function);
  g_object_unref(function);
}

bool is_app_page(WebKitFrame* frame) {
  const char* uri = webkit_frame_get_uri(frame);
  return webkit_frame_is_main_frame(frame) && uri && std::strncmp(uri, app_origin.c_str(), app_origin.size()) == 0 &&
         uri[app_origin.size()] == '/';
}

void on_window_object_cleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame, gpointer) {
  if (!is_app_page(frame)) return;
  JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
  JSCValue* shared = jsc_value_new_object(context, nullptr, nullptr);
  add_function(context, shared, "take", G_CALLBACK(take_text));
  add_function(context, shared, "takeBytes", G_CALLBACK(take_bytes));
  add_function(context, shared, "takeParsed", G_CALLBACK(take_parsed));
  // The page outlives its frames' contexts, so the function may hold it without a reference.
  JSCValue* give = jsc_value_new_function(context, "give", G_CALLBACK(give_bytes), page, nullptr, JSC_TYPE_VALUE, 1,
                                          JSC_TYPE_VALUE);
  jsc_value_object_set_property(shared, "give", give);
  g_object_unref(give);
  jsc_context_set_value(context, kSharedAnswersGlobal, shared);
  g_object_unref(shared);
  g_object_unref(context);
}

void on_page_created(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
  g_signal_connect(page, "user-message-received", G_CALLBACK(on_user_message), nullptr);
  webkit_web_page_send_message_to_view(page, webkit_user_message_new(kExtensionReadyMessage, nullptr), nullptr,
                                       nullptr, nullptr);
}

}  // namespace

// The app passes its origin as the initialization data.
extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(WebKitWebExtension* extension,
                                                                               const GVariant* user_data) {
  auto* data = const_cast<GVariant*>(user_data);
  if (!data || !g_variant_is_of_type(data, G_VARIANT_TYPE_STRING)) return;
  app_origin = g_variant_get_string(data, nullptr);
  g_signal_connect(extension, "page-created", G_CALLBACK(on_page_created), nullptr);
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(on_window_object_cleared),
                   nullptr);
}
