/*
 * Builds the scripts the shell adds to its pages by copying fixed script templates and filling
 * their @NAME@ placeholders with the shell's schemes, header names, limits, origin and per-launch
 * values. The bridge template is the centre. It embeds the argument encoder and sends each invoke
 * as a POST to the request scheme. Once a fetch fails, it switches for the rest of the page's life
 * to script messages, which the relay, running in its own script world, hands to the host. The
 * click hook calls the bridge's invoke, so the bridge must be defined first. The encoder and the
 * click hook carry no placeholders and are returned unchanged.
 */
#include "shell/page_scripts.h"

#include <nlohmann/json.hpp>

#include "shell/app_origin.h"
#include "shell/bridge_protocol.h"
#include "shell/storage_room.h"

namespace zumeli::shell {
namespace {

// Typed arrays and buffers go as a raw byte body; inside the arguments they
// become arrays of numbers, since JSON.stringify would turn them into keyed
// objects. Those arrays are written straight as ASCII bytes: a replacer that
// gave JSON.stringify an array of numbers would be called once per byte. A
// marker text stands in for each of them and the body is spliced together as
// bytes; a marker that an argument's own text matched is drawn again, with
// a round count in it, so the draws end even when Math.random keeps giving
// the same value: a text of fixed length holds only so many markers.
// It uses the language alone (no TextEncoder), so the tests run it in the bare engine.
constexpr std::string_view kEncodeArguments = R"js((function () {
  const bytesOf = (value) => {
    if (value instanceof ArrayBuffer) return new Uint8Array(value);
    if (ArrayBuffer.isView(value)) return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
    return null;
  };
  // The JSON text of `bytes`, such as [0,12,255], written into `out` from `at`; gives where it ends.
  function writeByteArray(bytes, out, at) {
    out[at++] = 0x5b;
    for (let i = 0; i < bytes.length; i++) {
      if (i > 0) out[at++] = 0x2c;
      const byte = bytes[i];
      // Whole-number division by "| 0": Math.floor is a call the engine's first tiers make slowly.
      if (byte >= 100) out[at++] = 0x30 + ((byte / 100) | 0);
      if (byte >= 10) out[at++] = 0x30 + (((byte / 10) | 0) % 10);
      out[at++] = 0x30 + (byte % 10);
    }
    out[at++] = 0x5d;
    return at;
  }
  // The texts' UTF-8 with byte array i written between texts i and i + 1.
  function splice(texts, byteArrays) {
    // Each text's UTF-8, one character a byte.
    const utf8 = texts.map((text) => unescape(encodeURIComponent(text)));
    let size = 0;
    for (const text of utf8) size += text.length;
    for (const bytes of byteArrays) size += 4 * bytes.length + 2;
    const body = new Uint8Array(size);
    let at = 0;
    utf8.forEach((text, i) => {
      for (let k = 0; k < text.length; k++) body[at++] = text.charCodeAt(k);
      if (i < byteArrays.length) at = writeByteArray(byteArrays[i], body, at);
    });
    return body.subarray(0, at);
  }
  function encodeArguments(args) {
    const raw = bytesOf(args);
    if (raw) return { body: raw, bytes: true };
    for (let round = 0; ; round++) {
      const marker =
        'zumeli-bytes-' + Math.random().toString(36).slice(2) + Math.random().toString(36).slice(2) + '-' + round;
      const byteArrays = [];
      // Copied as met: a later member's getter or toJSON may change them.
      const markBytes = (key, value) => {
        const bytes = bytesOf(value);
        if (!bytes) return value;
        byteArrays.push(bytes.slice());
        return marker;
      };
      const text = JSON.stringify(args === undefined ? {} : args, markBytes);
      if (byteArrays.length === 0) return { body: text, bytes: false };
      const texts = text.split('"' + marker + '"');
      if (texts.length === byteArrays.length + 1) return { body: splice(texts, byteArrays), bytes: false };
    }
  }
  // The UTF-8 of the JSON array of numbers that holds a byte body, for a road
  // that carries text only; far quicker than JSON.stringify(Array.from(bytes)).
  encodeArguments.byteArrayText = (bytes) => splice(['', ''], [bytes]);
  return encodeArguments;
})())js";

// The first run defines window.__ZUMELI__ and any later run returns at once, since the property is
// frozen and cannot be redefined. Each invoke registers two one-shot callbacks, success and
// failure, and either one deletes both when called, so the promise settles once. A response whose
// outcome header is 'ok' or 'error' carries JSON; any other outcome rejects with the raw text.
// Callbacks made by listen are not one-shot: they stay until unlisten deletes them, so the host
// can call them through settle any number of times.
constexpr std::string_view kBridgeTemplate = R"js((function () {
  if (window.__ZUMELI__) return;
  const encodeArguments = @ENCODE@;
  const osName = @OS@;
  const invokeKey = @KEY@;
  const callbacks = new Map();
  let useScriptMessages = false;

  // Whole numbers up to 2^53 - 1, so that no two calls of a launch are likely
  // ever to draw the same: the host runs no call whose ids it has seen.
  function newCallbackId() {
    const draw = new Uint32Array(2);
    let id;
    do {
      crypto.getRandomValues(draw);
      id = (draw[0] & 0x1fffff) * 0x100000000 + draw[1];
    } while (id === 0 || callbacks.has(id));
    return id;
  }
  function register(handler, once) {
    const id = newCallbackId();
    callbacks.set(id, { handler, once });
    return id;
  }
  function settle(id, value) {
    const entry = callbacks.get(id);
    if (!entry) return;
    if (entry.once) callbacks.delete(id);
    entry.handler(value);
  }
  // The arguments go as the very text a request would carry, so the host
  // reads, and refuses, them as it reads a request's. The members before
  // them come first, for a host that reads no further. A body over the
  // host's limit is refused here with the host's own words: the host sees a
  // message only once the whole text has been copied to it, seconds for
  // hundreds of megabytes. A text has no more characters than UTF-8 bytes,
  // so no body the host would take is refused.
  function postScriptMessage(cmd, ids, encoded) {
    if (encoded.body.length > @MOST_REQUEST_BODY@) { settle(ids.fail, @TOO_LARGE@); return; }
    const message = { cmd, callback: String(ids.ok), error: String(ids.fail), key: invokeKey };
    const decode = (utf8) => new TextDecoder().decode(utf8);
    let text;
    if (encoded.bytes) {
      text = JSON.stringify(message).slice(0, -1) + ',"bytes":' + decode(encodeArguments.byteArrayText(encoded.body)) + '}';
    } else {
      message.body = encoded.body instanceof Uint8Array ? decode(encoded.body) : encoded.body;
      text = JSON.stringify(message);
    }
    // To the relay of the shell's own script world, which alone reaches the host.
    window.postMessage({ @HANDLER@: text }, @ORIGIN@);
  }
  function invoke(cmd, args) {
    return new Promise(function (resolve, reject) {
      // Both before the road is chosen, so a name or arguments that cannot be sent fail alike on either.
      const address = '@REQUEST_SCHEME@://localhost/' + encodeURIComponent(cmd);
      const encoded = encodeArguments(args);
      const ids = {};
      const forget = () => { callbacks.delete(ids.ok); callbacks.delete(ids.fail); };
      ids.ok = register((value) => { forget(); resolve(value); }, true);
      ids.fail = register((error) => { forget(); reject(error); }, true);
      if (useScriptMessages) { postScriptMessage(cmd, ids, encoded); return; }
      fetch(address, {
        method: 'POST',
        body: encoded.body,
        headers: {
          'Content-Type': encoded.bytes ? 'application/octet-stream' : 'application/json',
          '@CALLBACK_HEADER@': String(ids.ok),
          '@ERROR_HEADER@': String(ids.fail),
          '@KEY_HEADER@': invokeKey,
        },
      }).then(function (response) {
        const outcome = response.headers.get('@OUTCOME_HEADER@');
        return response.text().then(function (text) {
          if (outcome === 'ok') settle(ids.ok, JSON.parse(text));
          else if (outcome === 'error') settle(ids.fail, JSON.parse(text));
          else settle(ids.fail, text);
        });
      }, function () {
        useScriptMessages = true;
        postScriptMessage(cmd, ids, encoded);
      });
    });
  }
  // Whether the disk that holds local storage takes a write of `characters`
  // characters, asked synchronously: the web view writes to disk only later
  // and never tells the page when that fails.
  function storageRoom(characters) {
    const question = new XMLHttpRequest();
    question.open('POST', '@STORAGE_SCHEME@://localhost/room', false);
    question.setRequestHeader('Content-Type', 'text/plain');
    question.send(JSON.stringify({ key: invokeKey, characters }));
    if (question.status !== 200) throw new Error(question.responseText || 'the shell did not answer');
    return JSON.parse(question.responseText);
  }
  function listen(event, handler) {
    const id = register((message) => handler(message), false);
    return invoke('plugin:event|listen', { event, handler: id }).then(function (eventId) {
      return function unlisten() {
        callbacks.delete(id);
        return invoke('plugin:event|unlisten', { event, eventId });
      };
    });
  }
  Object.defineProperty(window, '__ZUMELI__', {
    value: Object.freeze({ invoke, listen, settle, storageRoom, os: osName }),
    enumerable: false, writable: false, configurable: false,
  });
})();
)js";

// Runs in the shell's own script world, in the top frame of its own pages:
// scripts of the page's world, and of any frame, never see the message
// handler. It takes the bridge's messages from this very window and origin
// only, and sends none longer than the host reads.
constexpr std::string_view kMessageRelay = R"js((function () {
  const handler = window.webkit.messageHandlers.@HANDLER@;
  window.addEventListener('message', function (event) {
    if (event.source !== window || event.origin !== @ORIGIN@) return;
    const text = event.data && event.data.@HANDLER@;
    if (typeof text !== 'string') return;
    event.stopImmediatePropagation();
    if (text.length > @MOST_MESSAGE@) {
      console.error('bridge message not sent: longer than the host reads');
      return;
    }
    handler.postMessage(text);
  }, true);
})();
)js";

// Listens on window without capture, so a handler on the link or an ancestor runs first and can
// claim the click with preventDefault. composedPath finds the nearest anchor even inside a shadow
// root. A link leaves the web view only when it targets _blank or is ctrl- or shift-clicked, its
// href parses as a URL, and its scheme is one of the four listed; anything else keeps the web
// view's own handling. Failures of the open call are dropped, and window.__ZUMELI__ is read at
// click time.
constexpr std::string_view kOpenerClickHook = R"js((function () {
  const openable = ['http:', 'https:', 'mailto:', 'tel:'];
  window.addEventListener('click', function (event) {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = event.composedPath().find(
      (node) => typeof node.nodeName === 'string' && node.nodeName.toUpperCase() === 'A');
    if (!link || !link.href) return;
    if (link.target !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    let address;
    try { address = new URL(link.href); } catch (_) { return; }
    if (!openable.includes(address.protocol)) return;
    event.preventDefault();
    window.__ZUMELI__.invoke('plugin:opener|open_url', { url: address.href }).catch(function () {});
  });
})();
)js";

// Replaces every occurrence of `placeholder` in `text` with `value`, left to right. The next
// search starts after the inserted value, so a value that contains the placeholder is not replaced
// again and the loop ends: filling "@X@" with "[@X@]" in "a@X@b" gives "a[@X@]b".
void replace_all(std::string& text, std::string_view placeholder, std::string_view value) {
  for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
  }
}

}  // namespace

// Each replace_all call also scans text inserted by earlier calls, so the values supplied from
// outside are filled last. The key comes last of all, so no later call scans it, and the system
// name is scanned only by the key's call. Text values go through a JSON dump, which yields a
// double-quoted, escaped literal that the script reads as a string.
std::string bridge_script(std::string_view os_name, std::string_view invoke_key) {
  std::string script(kBridgeTemplate);
  replace_all(script, "@REQUEST_SCHEME@", kRequestScheme);
  replace_all(script, "@STORAGE_SCHEME@", kStorageScheme);
  replace_all(script, "@HANDLER@", kScriptMessageHandler);
  replace_all(script, "@CALLBACK_HEADER@", kCallbackHeader);
  replace_all(script, "@ERROR_HEADER@", kErrorCallbackHeader);
  replace_all(script, "@KEY_HEADER@", kInvokeKeyHeader);
  replace_all(script, "@OUTCOME_HEADER@", kOutcomeHeader);
  // Inserted as a bare decimal, compared in postScriptMessage with encoded.body.length, which
  // counts characters for a text body and bytes for a Uint8Array.
  replace_all(script, "@MOST_REQUEST_BODY@", std::to_string(kMostRequestBody));
  // Dumped as a JSON string, so the failure callback of an oversized invoke receives exactly this
  // text as its rejection.
  replace_all(script, "@TOO_LARGE@", nlohmann::json(too_large_text()).dump());
  // In the order the values are filled in: the encoder, the system name, the key.
  replace_all(script, "@ORIGIN@", nlohmann::json(std::string(kAppOrigin)).dump());
  // Inserted raw: the encoder is itself a script expression, evaluated once when the bridge runs,
  // whose value is the encoding function.
  replace_all(script, "@ENCODE@", argument_encoder_script());
  replace_all(script, "@OS@", nlohmann::json(std::string(os_name)).dump());
  // The dump escapes any quote or backslash in the key, so it cannot end the string literal early.
  replace_all(script, "@KEY@", nlohmann::json(std::string(invoke_key)).dump());
  return script;
}

// The same text the bridge embeds, returned without substitution, so the encoder can be run on its
// own.
std::string_view argument_encoder_script() { return kEncodeArguments; }

// Fills the handler name, the only origin whose messages are passed on, and the longest message
// forwarded; the handler name occurs twice in the template and replace_all fills both.
std::string message_relay_script() {
  std::string script(kMessageRelay);
  replace_all(script, "@HANDLER@", kScriptMessageHandler);
  replace_all(script, "@ORIGIN@", nlohmann::json(std::string(kAppOrigin)).dump());
  replace_all(script, "@MOST_MESSAGE@", std::to_string(kMostScriptMessage));
  return script;
}

// Has no placeholders; it reaches the host only through window.__ZUMELI__.invoke.
std::string_view opener_click_hook_script() { return kOpenerClickHook; }

}  // namespace zumeli::shell
