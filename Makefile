# Thin front over the CMake presets; every target installs missing packages first.
JOBS ?= $(shell nproc)

.PHONY: deps test test-time test-stress bench fuzz server run clean format

deps:
	@bash scripts/install-deps.sh

# The tests spend about two fifths of their time waiting on timers, sockets and the disk: twice as many tests as
# cores keep the cores busy (on two cores, 315 s instead of 419 s for the whole suite).
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 2 )))

test: deps
	@bash scripts/timed.sh configure cmake --preset ci
	@bash scripts/timed.sh build cmake --build --preset ci -j $(JOBS)
	ctest --preset ci -j $(TEST_JOBS)

# make test with each step's wall and CPU time and the slowest build steps and tests; FRESH=1 for a cold build.
# CORES=2 instead runs .ci/run on two fresh clones of HEAD pinned to that many cores, the first with an empty
# ccache and the second with the first one's, and prints each stage's time for both.
CORES ?=
test-time: deps
	@if [ -n "$(CORES)" ]; then bash scripts/ci-time.sh $(CORES); else bash scripts/time-test.sh $(JOBS) $(TEST_JOBS); fi

# make test's suite on two cores that stress-ng keeps busy, each test run until it fails, STRESS_REPEAT times at
# most, so a test racing a thread or a timer fails here first. STRESS_CPUS picks the cores (taskset's form).
STRESS_CPUS ?= 0,1
STRESS_REPEAT ?= 3
STRESS_LOAD ?= 60
test-stress: deps
	cmake --preset ci
	cmake --build --preset ci -j $(JOBS)
	STRESS_CPUS=$(STRESS_CPUS) STRESS_REPEAT=$(STRESS_REPEAT) STRESS_LOAD=$(STRESS_LOAD) bash scripts/stress-test.sh build/ci

bench: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	bash scripts/run-benchmarks.sh build/release/bench

# libFuzzer targets built with clang at -O1 in a tree of their own, each run on its seeds for FUZZ_SECONDS. (make test
# builds them too, at -O0 beside the tests; CI runs those.)
FUZZ_SECONDS ?= 30
fuzz: deps
	@bash scripts/timed.sh fuzz-configure cmake --preset fuzz
	@bash scripts/timed.sh fuzz-build cmake --build --preset fuzz --target fuzz_targets -j $(JOBS)
	@bash scripts/timed.sh fuzz-run bash scripts/run-fuzzers.sh build/fuzz/fuzz $(FUZZ_SECONDS)

# The stand-in account and sync server on 127.0.0.1; point the app at it with
# KAIRU_BASE_API_URL=http://127.0.0.1:$(SERVER_HTTP_PORT) and KAIRU_WS_URL=ws://127.0.0.1:$(SERVER_WS_PORT).
SERVER_HTTP_PORT ?= 8080
SERVER_WS_PORT ?= 8081
SERVER_DATA ?= $(HOME)/.local/share/kairu-server
server: deps
	cmake --preset release
	cmake --build --preset release --target kairu-server -j $(JOBS)
	build/release/server/kairu-server --http-port $(SERVER_HTTP_PORT) --ws-port $(SERVER_WS_PORT) --data "$(SERVER_DATA)"

# Builds the optimised tree and starts Kairu on your own HOME and XDG folders. One Kairu runs per user: a second
# start brings the running one forward. Installs the desktop entry for you, and lets it handle the URL scheme
# when nothing else does (README, "Links into Kairu", says how to undo that).
run: deps
	cmake --preset release
	cmake --build --preset release --target kairu kairu-widgets kairu-intents -j $(JOBS)
	bash scripts/install-desktop-entry.sh build/release
	build/release/gui/kairu/kairu

clean:
	rm -rf build

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
