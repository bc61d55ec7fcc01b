# Thin front over the CMake presets; every target installs missing packages first.
JOBS ?= $(shell nproc)

.PHONY: deps test bench run clean format

deps:
	@bash scripts/install-deps.sh

test: deps
	cmake --preset ci
	cmake --build --preset ci -j $(JOBS)
	ctest --preset ci -j $(JOBS)

bench: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	bash scripts/run-benchmarks.sh build/release/bench

clean:
	rm -rf build

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
