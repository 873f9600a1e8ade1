// Any bytes as a recorded run, from a file or a link: the reader answers with the run or says
// why not, never crashes, hangs or reads out of bounds; a run it accepts writes back to itself.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "level/RunTape.h"

namespace {

void check(const qv::TapeResult& r) {
    if (const auto* e = std::get_if<qv::TapeError>(&r)) {
        if (e->message.empty()) __builtin_trap();  // every refusal says why
        return;
    }
    const qv::RunTape& tape = std::get<qv::RunTape>(r);
    const qv::TapeResult again = qv::decode_tape(qv::encode_tape(tape));
    const auto* back = std::get_if<qv::RunTape>(&again);
    if (!back || !(*back == tape)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check(qv::decode_tape(bytes));
    check(qv::tape_from_link_text(bytes));
    return 0;
}
