# Thin wrapper over the CMake presets. `make run` starts the program, `make test` runs every test.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 600
SOURCES = $(shell git ls-files '*.cpp' '*.h')

.PHONY: all run test test-default test-asan test-fuzz format-check bench bench-conv demo fuzz packages clean

all: packages
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

packages:
	@./tools/ensure-packages

DEMO_DRIVE = build/demo
DEMO_LOG = $(DEMO_DRIVE)/InetPub/wwwroot/velmora/access_log

# Starts the window with drive C: mapped to the demo folder: converting with the form's
# start values works at once (File > 変換して保存, or Alt+F then C).
run: all demo
	MAROVANE_DRIVE_C=$(abspath $(DEMO_DRIVE)) ./build/default/app/marovane

# A folder that stands for drive C:, with a sample log where the form's start values look.
demo:
	mkdir -p $(dir $(DEMO_LOG))
	cp data/demo/access_log $(DEMO_LOG)

test: packages format-check test-default test-asan test-fuzz

test-default:
	cmake --preset default
	cmake --build --preset default -j $(JOBS)
	ctest --preset default -j $(JOBS)

test-asan:
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

test-fuzz:
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	ctest --preset fuzz

format-check:
	clang-format --dry-run -Werror $(SOURCES)

bench: all
	./build/default/bench/decode_bench

BENCH_CONV_SIZES ?= 100

# marovane-conv against cat and nkf: speed and peak memory on generated logs.
bench-conv: all
	./bench/compare_conv.sh $(BENCH_CONV_SIZES)

# A long fuzzing run over a working copy of the seed corpus.
fuzz: packages
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	mkdir -p build/fuzz/work_corpus
	cp -n tests/fuzz/corpus/decode_line/* build/fuzz/work_corpus/
	./build/fuzz/tests/fuzz/decode_line_fuzzer -max_total_time=$(FUZZ_SECONDS) build/fuzz/work_corpus

clean:
	rm -rf build
