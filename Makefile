# Thin wrapper over the CMake presets. `make run` starts the program, `make test` runs every test.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 600
# Where `make install` puts the programs; DESTDIR, when given, is put before it.
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all configure run test test-default test-asan test-fuzz format-check bench bench-conv \
	bench-long-line \
	demo fuzz packages shipped install uninstall deb clean

all: configure
	cmake --build --preset default -j $(JOBS)

configure: packages
	cmake --preset default

packages:
	@./tools/ensure-packages

DEMO_DRIVE = build/demo
DEMO_LOG = $(DEMO_DRIVE)/InetPub/wwwroot/velmora/access_log

# Starts the window with drive C: mapped to the demo folder: converting with the form's
# start values works at once (File > 変換して保存, or Alt+F then C).
run: configure demo
	cmake --build --preset default -j $(JOBS) --target marovane
	MAROVANE_DRIVE_C=$(abspath $(DEMO_DRIVE)) ./build/default/app/marovane

# A folder that stands for drive C:, with a sample log where the form's start values look.
demo:
	mkdir -p $(dir $(DEMO_LOG))
	cp data/demo/access_log $(DEMO_LOG)

# Every check, each to its end; the last line counts the tests of every preset.
test: packages
	./tools/run-tests $(JOBS) format default asan fuzz

test-default test-asan test-fuzz: packages
	./tools/run-tests $(JOBS) $(@:test-%=%)

format-check:
	./tools/run-tests $(JOBS) format

# The programs, the code table, man pages, bash completion and documents; nothing else is built.
shipped: configure
	cmake --build --preset default -j $(JOBS) --target shipped

install: shipped
	DESTDIR="$(DESTDIR)" cmake --install build/default --prefix "$(PREFIX)"

uninstall: shipped
	DESTDIR="$(DESTDIR)" ./tools/uninstall build/default "$(PREFIX)"

# The Debian package, in build/deb.
deb: shipped
	cpack --config build/default/CPackConfig.cmake -B build/deb

bench: all
	./build/default/bench/decode_bench

BENCH_CONV_SIZES ?= 100

# marovane-conv against the reference loop (a loop that only copies lines), cat and nkf, in
# pairs of runs on generated logs of BENCH_CONV_SIZES MB; BENCH_CONV_RUNS=N pairs (default 5).
bench-conv: configure
	cmake --build --preset default -j $(JOBS) --target marovane-conv reference_loop run_timed \
		gen_access_log
	./bench/compare_conv.sh $(BENCH_CONV_SIZES)

BENCH_LINE_MB ?= 80

# marovane-conv on one line of BENCH_LINE_MB MB, read from a file and dripped through a pipe in
# small writes with pauses between them: the CPU of each and their ratio, near 1 when a line
# costs the same however it comes in.
bench-long-line: configure
	cmake --build --preset default -j $(JOBS) --target marovane-conv long_line_pipe
	./build/default/bench/long_line_pipe $(BENCH_LINE_MB) ./build/default/cli/marovane-conv

# The fuzz targets, each with its seed corpus in tests/fuzz/corpus/<name>.
FUZZ_TARGETS = decode_line batch_engine terminal_input code_table compressed_log
FUZZ_TARGET ?= $(FUZZ_TARGETS)

# Long fuzzing runs, one target after the other (FUZZ_SECONDS each), each over a working copy
# of its seed corpus. `make fuzz FUZZ_TARGET=code_table` runs one.
fuzz: packages
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	for target in $(FUZZ_TARGET); do \
		mkdir -p build/fuzz/work_corpus/$$target; \
		cp -n tests/fuzz/corpus/$$target/* build/fuzz/work_corpus/$$target/; \
		./build/fuzz/tests/fuzz/$${target}_fuzzer -max_total_time=$(FUZZ_SECONDS) \
			build/fuzz/work_corpus/$$target || exit 1; \
	done

clean:
	rm -rf build
