#include "shell/page_scripts.h"

#include <nlohmann/json.hpp>

#include "shell/bridge_protocol.h"
#include "shell/storage_room.h"

namespace zumeli::shell {
namespace {

// Typed arrays and buffers go as a raw byte body; inside an object they become
// arrays of numbers, since JSON.stringify would turn them into keyed objects.
constexpr std::string_view kEncodeArguments = R"js(function (args) {
  if (args instanceof ArrayBuffer) return { body: new Uint8Array(args), bytes: true };
  if (ArrayBuffer.isView(args)) {
    return { body: new Uint8Array(args.buffer, args.byteOffset, args.byteLength), bytes: true };
  }
  const toPlain = (key, value) => {
    if (value instanceof ArrayBuffer) return Array.from(new Uint8Array(value));
    if (ArrayBuffer.isView(value)) return Array.from(new Uint8Array(value.buffer, value.byteOffset, value.byteLength));
    return value;
  };
  return { body: JSON.stringify(args === undefined ? {} : args, toPlain), bytes: false };
})js";

constexpr std::string_view kBridgeTemplate = R"js((function () {
  if (window.__ZUMELI__) return;
  const encodeArguments = @ENCODE@;
  const osName = @OS@;
  const invokeKey = @KEY@;
  const callbacks = new Map();
  let useScriptMessages = false;

  function newCallbackId() {
    const draw = new Uint32Array(1);
    do { crypto.getRandomValues(draw); } while (draw[0] === 0 || callbacks.has(draw[0]));
    return draw[0];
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
  function postScriptMessage(cmd, ids, encoded) {
    const payload = encoded.bytes ? Array.from(encoded.body) : JSON.parse(encoded.body);
    window.webkit.messageHandlers.@HANDLER@.postMessage(JSON.stringify({
      cmd, callback: String(ids.ok), error: String(ids.fail), key: invokeKey, payload, bytes: encoded.bytes,
    }));
  }
  function invoke(cmd, args) {
    return new Promise(function (resolve, reject) {
      const ids = {};
      const forget = () => { callbacks.delete(ids.ok); callbacks.delete(ids.fail); };
      ids.ok = register((value) => { forget(); resolve(value); }, true);
      ids.fail = register((error) => { forget(); reject(error); }, true);
      const encoded = encodeArguments(args);
      if (useScriptMessages) { postScriptMessage(cmd, ids, encoded); return; }
      fetch('@REQUEST_SCHEME@://localhost/' + encodeURIComponent(cmd), {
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

void replace_all(std::string& text, std::string_view placeholder, std::string_view value) {
  for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
  }
}

}  // namespace

std::string bridge_script(std::string_view os_name, std::string_view invoke_key) {
  std::string script(kBridgeTemplate);
  replace_all(script, "@REQUEST_SCHEME@", kRequestScheme);
  replace_all(script, "@STORAGE_SCHEME@", kStorageScheme);
  replace_all(script, "@HANDLER@", kScriptMessageHandler);
  replace_all(script, "@CALLBACK_HEADER@", kCallbackHeader);
  replace_all(script, "@ERROR_HEADER@", kErrorCallbackHeader);
  replace_all(script, "@KEY_HEADER@", kInvokeKeyHeader);
  replace_all(script, "@OUTCOME_HEADER@", kOutcomeHeader);
  // In the order the values are filled in: the encoder, the system name, the key.
  replace_all(script, "@ENCODE@", kEncodeArguments);
  replace_all(script, "@OS@", nlohmann::json(std::string(os_name)).dump());
  replace_all(script, "@KEY@", nlohmann::json(std::string(invoke_key)).dump());
  return script;
}

std::string_view opener_click_hook_script() { return kOpenerClickHook; }

}  // namespace zumeli::shell
