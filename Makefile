# The two set-up commands of the README:
#   make run   - installs what is missing, builds and starts the program
#   make test  - installs what is missing, builds (with sanitizers) and runs every test
SHELL := /bin/bash
SRC   := $(abspath .)
JOBS  ?= $(shell nproc)
export CCACHE_BASEDIR := $(SRC)
export CCACHE_DIR ?= $(HOME)/.cache/ccache
export CCACHE_MAXSIZE ?= 5G
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime

.PHONY: deps build run build-test test bench clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELX_BUILD_TESTS=OFF >/dev/null
	@cmake --build build -j $(JOBS)

# Root is needed only by "deps", and only when packages are missing.
run: build
	@bash scripts/run.sh build $(ARGS)

build-test: deps
	@cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELX_SANITIZE=ON -DPELX_BUILD_BENCH=OFF >/dev/null
	@cmake --build build-test -j $(JOBS)

# The tests that go through a Firebird server use a throw-away server on
# loopback (scripts/fb-test-server.sh) with this test-only SYSDBA password.
# Without that server they are skipped; ctest's result decides either way.
FB_TEST_PASSWORD := pelx-test

test: build-test
	@trap 'bash "$(SRC)/scripts/fb-test-server.sh" stop' EXIT; \
	if FB_TEST_PASSWORD='$(FB_TEST_PASSWORD)' bash scripts/fb-test-server.sh start; then \
	  export FB_TEST_SERVER=localhost FB_TEST_PASSWORD='$(FB_TEST_PASSWORD)'; \
	else \
	  echo "Firebird test server not started: the server tests will be skipped."; \
	fi; \
	cd build-test && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
	  ctest --output-on-failure -j $(JOBS) $(if $(TEST),-R '$(TEST)',)

bench: build
	@for b in build/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf build build-test
