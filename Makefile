# Two entry points: `make run` (Release, starts the game) and `make test` (Debug with
# sanitizers, then every test). Both install missing Debian packages first and treat
# warnings in our code as errors (outside builds only warn). `make fuzz` builds the
# libFuzzer targets with clang and runs each for FUZZ_SECONDS. `make test-clang` builds the
# whole tree with clang too and runs its tests (CI runs both).
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
DEBUG_DIR := build/debug
CLANG_DIR := build/clang
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 120
# ASan and UBSan but for clang 14's function-type check, which fails to compile some inline
# callbacks ("cannot represent a difference across sections").
FUZZ_SANITIZE := -fsanitize=address,undefined -fno-sanitize=function -fno-omit-frame-pointer \
	-fno-sanitize-recover=undefined

.PHONY: run test test-clang build-release build-debug bench fuzz soak deps clean

deps:
	@./scripts/install-deps.sh

build-release: deps
	@cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHADEHOLD_BUILD_TESTS=OFF -DSHADEHOLD_WARNINGS_AS_ERRORS=ON >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

build-debug: deps
	@cmake -S . -B $(DEBUG_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSHADEHOLD_SANITIZE=ON -DSHADEHOLD_BUILD_BENCH=OFF -DSHADEHOLD_WARNINGS_AS_ERRORS=ON >/dev/null
	@cmake --build $(DEBUG_DIR) -j $(JOBS)

run: build-release
	./$(RELEASE_DIR)/app/shadehold $(ARGS)

test: build-debug
	cd $(DEBUG_DIR) && ctest --output-on-failure -j $(JOBS)

# The same tree with clang 14 and no sanitizers: a clang-only break shows here, not in a
# user's outside build.
test-clang:
	@./scripts/install-deps.sh --clang
	@CC=clang-14 CXX=clang++-14 cmake -S . -B $(CLANG_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
		-DSHADEHOLD_BUILD_BENCH=OFF -DSHADEHOLD_WARNINGS_AS_ERRORS=ON >/dev/null
	@cmake --build $(CLANG_DIR) -j $(JOBS)
	cd $(CLANG_DIR) && ctest --output-on-failure -j $(JOBS)

# Every benchmark in turn, their results in one table (scripts/bench_table.sh); BENCH_ARGS go
# to each executable, e.g. BENCH_ARGS=--benchmark_filter=LevelFrame.
bench: build-release
	@./scripts/bench_table.sh $(RELEASE_DIR) $(BENCH_ARGS)

fuzz:
	@./scripts/install-deps.sh --fuzz
	@CXX=clang++-14 cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS="-O1 -fsanitize=fuzzer-no-link $(FUZZ_SANITIZE)" \
		-DCMAKE_EXE_LINKER_FLAGS="$(FUZZ_SANITIZE)" -DSHADEHOLD_SANITIZE=OFF \
		-DSHADEHOLD_BUILD_TESTS=OFF -DSHADEHOLD_BUILD_BENCH=OFF -DSHADEHOLD_BUILD_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_level_loader fuzz_asset_readers \
		fuzz_preferences_store fuzz_rich_text fuzz_player_name fuzz_notifications \
		fuzz_saved_records make_store_seeds
	@./fuzz/run.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

# Not part of `make test`: every level in both modes over SOAK_SEEDS seeds in the sanitizer
# build; fails on any crash, sanitizer report, leak or stuck run (scripts/soak.sh).
soak: deps
	@SOAK_JOBS=$(JOBS) ./scripts/soak.sh build/soak

clean:
	rm -rf build
