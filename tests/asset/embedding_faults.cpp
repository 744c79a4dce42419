#include "embedding_faults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "asset.h"
#include "platform.h"
#include "scratch_folder.h"
#include "test_artwork.h"

namespace {

std::string describe(const Fault& fault) {
    if (fault.fail_call) return "failed call " + std::to_string(*fault.fail_call);
    if (fault.short_call) {
        return "call " + std::to_string(fault.short_call->call) + " short to " +
               std::to_string(fault.short_call->count);
    }
    return "no fault";
}

std::optional<bool> embed_answer;

// The start-up's asset steps, with embed_asset's answer kept.
[[noreturn]] void asset_start_up() {
    embed_answer.reset();
    if (!asset_is_embedded()) {
        if (!load_asset_file()) dos_terminate(1);
        embed_answer = embed_asset();
    }
    dos_terminate(0);
}

}  // namespace

FirstRun first_run(const FreshExecutable& layout, const std::vector<uint8_t>& executable,
                   const std::vector<uint8_t>& artwork, const Fault& fault) {
    ScratchFolder folder;
    folder.write("QUARN.EXE", executable);
    folder.write("FONT.RAW", artwork);
    vpc::RunOptions options;
    options.current_directory = folder.path();
    layout.set_layout_of(options);
    options.fail_file_call = fault.fail_call;
    options.short_file_call = fault.short_call;
    options.keep_call_log = true;
    vpc::run(asset_start_up, options);
    FirstRun run{embed_answer, folder.read("QUARN.EXE"), {}};
    for (const vpc::Call& call : vpc::call_log()) {
        if (vpc::is_file_call(call)) run.file_calls.push_back(call);
    }
    return run;
}

namespace {

// The byte count a read or a write asks for.
std::optional<uint16_t> transfer_count(const vpc::Call& call) {
    if (!vpc::is_transfer(call)) return std::nullopt;
    return call.count;
}

// Every call fails once; every read and write is cut to a few counts below
// what it asks. `calls` chooses which of the clean run's calls get a fault.
std::vector<Fault> faults_at(const std::vector<vpc::Call>& clean_calls, const std::set<uint32_t>& calls) {
    std::vector<Fault> faults;
    for (uint32_t call : calls) {
        faults.push_back({call, std::nullopt});
        const auto asked = transfer_count(clean_calls.at(call - 1));
        if (!asked) continue;
        std::set<uint16_t> counts;
        for (uint32_t count : {0u, 1u, 2u, 3u, *asked / 2u, *asked - 1u}) {
            if (count < *asked) counts.insert(static_cast<uint16_t>(count));
        }
        for (uint16_t count : counts) faults.push_back({std::nullopt, pc::ShortFileCall{call, count}});
    }
    return faults;
}

std::set<uint32_t> all_calls(size_t count) {
    std::set<uint32_t> calls;
    for (uint32_t call = 1; call <= count; ++call) calls.insert(call);
    return calls;
}

}  // namespace

std::vector<uint8_t> artwork_holding_wild_at(size_t offset) {
    std::vector<uint8_t> artwork = make_test_artwork(11);
    std::copy_n("WILD", 4, artwork.begin() + static_cast<long>(offset));
    return artwork;
}

namespace {

bool holds_zero_marker(const std::vector<uint8_t>& bytes, size_t marker_at) {
    return std::all_of(bytes.begin() + static_cast<long>(marker_at), bytes.begin() + static_cast<long>(marker_at) + 4,
                       [](uint8_t byte) { return byte == 0; });
}

}  // namespace

void check_every_fault(const FreshExecutable& layout, const std::vector<uint8_t>& artwork,
                       const std::set<uint32_t>& calls_to_fault) {
    size_t cases_run = 0;
    const std::vector<uint8_t> complete = embedded(layout, artwork);
    const FirstRun clean = first_run(layout, layout.bytes, artwork);
    ASSERT_EQ(clean.executable_after, complete);
    ASSERT_EQ(clean.embed_answer, true);
    const auto calls = calls_to_fault.empty() ? all_calls(clean.file_calls.size()) : calls_to_fault;

    for (const Fault& fault : faults_at(clean.file_calls, calls)) {
        ++cases_run;
        const std::string what = describe(fault);
        const FirstRun run = first_run(layout, layout.bytes, artwork, fault);
        const std::vector<uint8_t>& after = run.executable_after;
        ASSERT_EQ(after.size(), layout.bytes.size()) << what;

        std::vector<uint8_t> outside = after;
        std::copy_n(layout.bytes.begin() + static_cast<long>(layout.marker_at), 4,
                    outside.begin() + static_cast<long>(layout.marker_at));
        std::copy_n(layout.bytes.begin() + static_cast<long>(layout.placeholder_at), asset_block_size,
                    outside.begin() + static_cast<long>(layout.placeholder_at));
        ASSERT_EQ(outside, layout.bytes) << what << ": a byte outside the marker and the block changed";
        if (holds_zero_marker(after, layout.marker_at)) {
            EXPECT_EQ(after, complete) << what << ": the marker claims artwork that the block lacks";
        }
        if (run.embed_answer == true) EXPECT_EQ(after, complete) << what << ": failure answered as success";
        // Only a failed close, after everything is written, answers failure
        // for an embedded file.
        const bool failed_close = fault.fail_call && *fault.fail_call == clean.file_calls.size();
        if (after == complete && run.embed_answer.has_value() && !failed_close) {
            EXPECT_EQ(run.embed_answer, true) << what << ": success answered as failure";
        }

        const FirstRun next = first_run(layout, after, artwork);
        EXPECT_EQ(next.executable_after, complete) << what << ": the next run did not finish the embedding";
    }
    // The count, for the record of what was tried.
    std::printf("%zu fault cases on a layout with its marker at %zu\n", cases_run, layout.marker_at);
}
