# The README's commands. Each starts by installing what the project needs.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan

.PHONY: deps build run test test-release test-asan test-fuzz bench clean package stage

deps:
	scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARKELON_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)

run: build
	scripts/run-arkelon $(BUILD)

test: deps test-release test-asan test-fuzz

test-release:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARKELON_BENCH=OFF
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DARKELON_SANITIZE=ON -DARKELON_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --output-on-failure -j $(JOBS)

# Every fuzz target over its seeds: a regression check of seconds (scripts/fuzz SECONDS fuzzes).
test-fuzz:
	JOBS=$(JOBS) scripts/fuzz --check

# The Debian package (system-wide under /usr), built by CPack into $(BUILD)/.
package: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARKELON_BENCH=OFF
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && cpack

# The per-user installer and the files it installs, gathered in $(BUILD)/stage/arkelon/.
stage: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARKELON_BENCH=OFF
	cmake --build $(BUILD) -j $(JOBS) --target stage

bench: build
	scripts/run-benchmarks $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz
