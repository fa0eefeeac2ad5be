// The bridge's encoder of a command's arguments, run in JavaScriptCore (the
// web view's own engine) beside the encoder it replaced, which handed
// JSON.stringify a replacer that made every byte array an array of numbers:
// every value gives the same body, byte for byte, the same content type, or
// the same error.
#include <gtest/gtest.h>
#include <jsc/jsc.h>

#include <string>
#include <string_view>

#include "shell/glib_owned.h"
#include "shell/page_scripts.h"

namespace zumeli {
namespace {

using shell::adopt;
using shell::Owned;
using shell::OwnedText;

// The reference encoder. A buffer or view passed as the whole arguments becomes a byte body of
// exactly its viewed bytes. Anything else is run through JSON.stringify with a replacer that turns
// each nested buffer or view into an array of its bytes, and undefined arguments become {}.
constexpr std::string_view kReplacerEncoder = R"js(function (args) {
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

// The body's bytes as the request carries them: a text as UTF-8, a Uint8Array as it stands.
std::string body_bytes(JSCValue* body) {
  // A function as the arguments makes JSON.stringify give undefined, which shows here as "(no
  // body)".
  if (jsc_value_is_undefined(body)) return "(no body)";
  if (jsc_value_is_typed_array(body)) {
    gsize length = 0;
    const auto* data = static_cast<const char*>(jsc_value_typed_array_get_data(body, &length));
    return std::string(data, length);
  }
  if (jsc_value_is_string(body)) return OwnedText(jsc_value_to_string(body)).get();
  return "(a body of another kind)";
}

// What `encoder` makes of the value of `arguments` (a script expression), in
// a context of its own: the content type and the body, or the error it throws.
std::string encoding(std::string_view encoder, std::string_view arguments) {
  // Each call gets a fresh context, so a case that replaces Math.random cannot affect the next
  // case or the other encoder.
  const auto context = adopt(jsc_context_new());
  // The encoder's result is returned as [bytes flag, body], and anything it throws comes back as a
  // "throws ..." text, so outcomes and errors compare as plain strings.
  const std::string script = "(function () { const encode = (" + std::string(encoder) + ");\n const args = (" +
                             std::string(arguments) +
                             ");\n try { const encoded = encode(args); return [encoded.bytes, encoded.body]; }"
                             " catch (error) { return 'throws ' + String(error); } })()";
  const auto result = adopt(jsc_context_evaluate(context.get(), script.c_str(), -1));
  // An exception that escapes the wrapper comes from the script itself, such as a broken argument
  // expression, and is marked apart from an encoder's throw.
  if (JSCException* exception = jsc_context_get_exception(context.get())) {
    return "script fault: " + std::string(OwnedText(jsc_exception_report(exception)).get());
  }
  // A string result can only be the catch branch's "throws ..." text.
  if (jsc_value_is_string(result.get())) return OwnedText(jsc_value_to_string(result.get())).get();
  const auto bytes = adopt(jsc_value_object_get_property_at_index(result.get(), 0));
  const auto body = adopt(jsc_value_object_get_property_at_index(result.get(), 1));
  return std::string(jsc_value_to_boolean(bytes.get()) ? "octets " : "json ") + body_bytes(body.get());
}

// The encoder under test is the shell's own script, run through the same harness as the reference.
std::string bulk_encoding(std::string_view arguments) { return encoding(shell::argument_encoder_script(), arguments); }

struct Case {
  const char* name;
  const char* arguments;
};

// DataView(buffer of [5, 6, 7, 8], 1, 2) covers bytes 6 and 7 only, so both encoders must give
// [6,7]. In "bytes changed by a later member", the reference reads data as [1,2] before the later
// getter writes 9. A cycle or a throwing toJSON gives a "throws ..." text that must match. The
// Math.random cases make draws repeat so that marker texts collide with argument texts. The
// reference never calls Math.random, so both must still agree, and the throw after 10000 draws
// turns an endless redraw into a mismatch rather than a hang.
constexpr Case kCases[] = {
    {"a print_raw request", R"({ target: { type: 'tcp', ip: '127.0.0.1', port: 9100 },
                                 data: new Uint8Array([0, 1, 9, 10, 99, 100, 101, 199, 200, 255]) })"},
    {"every byte value", "{ data: Uint8Array.from({ length: 256 }, (_, i) => 255 - i) }"},
    {"a mebibyte", "{ data: Uint8Array.from({ length: 1 << 20 }, (_, i) => (i * 131 + (i >> 9)) & 255) }"},
    {"Int8Array", "{ data: new Int8Array([-128, -1, 0, 127]) }"},
    {"Uint8ClampedArray", "{ data: new Uint8ClampedArray([300, -5, 7]) }"},
    {"Int16Array", "{ data: new Int16Array([-2, 513]) }"},
    {"Uint16Array", "{ data: new Uint16Array([65535, 258]) }"},
    {"Int32Array", "{ data: new Int32Array([-1, 16909060]) }"},
    {"Uint32Array", "{ data: new Uint32Array([4294967295]) }"},
    {"Float32Array", "{ data: new Float32Array([1.5, -0, NaN]) }"},
    {"Float64Array", "{ data: new Float64Array([Infinity, 0.1]) }"},
    {"BigInt64Array", "{ data: new BigInt64Array([1n, -1n]) }"},
    {"BigUint64Array", "{ data: new BigUint64Array([18446744073709551615n]) }"},
    {"DataView", "{ data: new DataView(new Uint8Array([5, 6, 7, 8]).buffer, 1, 2) }"},
    {"ArrayBuffer", "{ data: new Uint8Array([250, 251]).buffer }"},
    {"a view into a larger buffer", "{ data: new Uint16Array(new Uint8Array([1, 2, 3, 4, 5, 6]).buffer, 2, 1) }"},
    {"a subarray", "{ data: new Uint8Array([1, 2, 3, 4, 5]).subarray(1, 4) }"},
    {"empty byte arrays", "{ a: new Uint8Array(0), b: new ArrayBuffer(0), c: new Uint8Array(4).subarray(4) }"},
    {"empty arrays and objects", "{ a: [], b: {}, c: [[]], d: [{}] }"},
    {"byte arrays inside arrays", "[[new Uint8Array([1]), [new Uint8Array([2, 3]), []]], [], new Int8Array([-2])]"},
    {"one byte array twice",
     "(() => { const bytes = new Uint8Array([42]); return { a: bytes, b: [bytes, bytes] }; })()"},
    {"nested objects", R"({ target: { type: 'serial', portName: '/dev/ttyUSB0', baudRate: 0 },
                           document: { size: { name: 'A', width: 50.8, height: 25.4 }, elements: [
                             { id: 'e1', type: 'text', x: 1, y: 2, content: 'x', rotation: undefined }] },
                           options: null, data: new Uint8Array([27, 64]) })"},
    {"toJSON objects", R"({ date: new Date(0), bytes: { toJSON() { return new Uint8Array([7, 8]); } },
                           keyed: { toJSON(key) { return key + '!'; } }, data: new Uint8Array([1]) })"},
    {"a toJSON on the arguments themselves", "({ toJSON: () => new Uint16Array([258]) })"},
    {"undefined members", R"({ a: undefined, f() {}, s: Symbol('s'), [Symbol('k')]: 1,
                              list: [undefined, () => 1, Symbol('t'), , 4], data: new Uint8Array([1]) })"},
    {"texts with quotes, escapes and surrogates",
     R"({ 'a"b': 'q"uote\\back\nline\ttab\u0001\u001f\u007f', 'é€': '😀 \ud800 \udfff x\ud83d',
          '': '\u2028\u2029', data: new Uint8Array([200]), after: 'ĀĂ' })"},
    {"texts that look like markers", R"({ a: 'zumeli-bytes-', b: '"zumeli-bytes-x"', c: [new Uint8Array([3])] })"},
    {"a marker drawn that an argument's text matches",
     R"((() => { const draw = Math.random; let draws = 0; Math.random = () => (++draws <= 2 ? 0.5 : draw());
                 return { text: 'zumeli-bytes-ii', data: new Uint8Array([1, 2]) }; })())"},
    // Every draw the same: the marker of one round, and of the next, among the texts.
    {"markers drawn from a Math.random that never changes",
     R"((() => { let draws = 0;
                 Math.random = () => { if (++draws > 10000) throw new Error('the marker draws never end'); return 0.5; };
                 return { a: 'zumeli-bytes-ii', b: 'zumeli-bytes-ii-0', c: ['zumeli-bytes-ii-1'],
                          data: new Uint8Array([1, 2]) }; })())"},
    {"numbers",
     "{ n: [-0, 0, NaN, Infinity, -Infinity, 1e21, 1e-7, 5e-324, 0.1, -1.5, 2 ** 53], data: new Uint8Array([0]) }"},
    {"boxed primitives", "{ n: new Number(3), s: new String('x'), b: new Boolean(false), data: new Uint8Array([9]) }"},
    {"collections", "{ map: new Map([[1, 2]]), set: new Set([1]), regexp: /x/g, data: new Uint8Array([4]) }"},
    {"getters met in order",
     R"((() => { let calls = 0;
                 return { get a() { calls += 1; return new Uint8Array([calls]); },
                          b: { toJSON() { calls += 1; return calls; } },
                          get c() { calls += 1; return [calls, new Uint8Array([calls])]; } }; })())"},
    {"bytes changed by a later member",
     "(() => { const bytes = new Uint8Array([1, 2]); return { data: bytes, get later() { bytes[0] = 9; return 0; } }; "
     "})()"},
    {"no arguments", "undefined"},
    {"null", "null"},
    {"a text", "'text'"},
    {"a number", "-0"},
    {"a function", "() => 1"},
    {"raw bytes", "new Uint8Array([0, 255, 10])"},
    {"a raw buffer", "new Uint8Array([3, 4]).buffer"},
    {"a raw view of another kind", "new Uint16Array([258, 772])"},
    {"a big integer", "{ n: 1n, data: new Uint8Array([1]) }"},
    {"a cycle", "(() => { const loop = { data: new Uint8Array([1]) }; loop.self = [loop]; return loop; })()"},
    {"a toJSON that throws", "{ data: new Uint8Array([1]), bad: { toJSON() { throw new RangeError('no'); } } }"},
};

TEST(ArgumentEncoder, GivesEveryBodyAsTheReplacerDid) {
  for (const Case& item : kCases) {
    const std::string expected = encoding(kReplacerEncoder, item.arguments);
    // A case that faults on its own would fault for both encoders alike, so it is stopped here
    // before it could pass.
    ASSERT_EQ(expected.rfind("script fault", 0), std::string::npos) << item.name << ": " << expected;
    const std::string actual = bulk_encoding(item.arguments);
    // The bodies are compared with == and cut to 400 characters in the message, so a mebibyte body
    // is not printed in full.
    EXPECT_TRUE(actual == expected) << item.name << "\n   was: " << actual.substr(0, 400)
                                    << "\nexpected: " << expected.substr(0, 400);
  }
}

TEST(ArgumentEncoder, WritesByteArraysAsArraysOfNumbers) {
  // The non-ASCII key is kept as UTF-8, and the empty array gives [].
  EXPECT_EQ(bulk_encoding("{ data: new Uint8Array([0, 9, 10, 99, 100, 255]), é: new Uint8Array(0) }"),
            "json {\"data\":[0,9,10,99,100,255],\"é\":[]}");
}

// A byte body as a script message carries it: the text of its numbers.
TEST(ArgumentEncoder, WritesAByteBodyAsTheTextOfItsNumbers) {
  for (const auto& [bytes, text] : {std::pair{"[0, 9, 10, 99, 100, 255]", "[0,9,10,99,100,255]"}, {"[]", "[]"}}) {
    const auto context = adopt(jsc_context_new());
    // byteArrayText is read off the encoder object and called directly on a Uint8Array; its text
    // result goes through body_bytes as a string.
    const std::string script = "(" + std::string(shell::argument_encoder_script()) + ").byteArrayText(new Uint8Array(" +
                               bytes + "))";
    const auto result = adopt(jsc_context_evaluate(context.get(), script.c_str(), -1));
    EXPECT_EQ(body_bytes(result.get()), text);
  }
}

}  // namespace
}  // namespace zumeli
