# Thin wrapper over the CMake presets. Each goal first has
# scripts/install-deps install what it needs (or name it, when not root).
.PHONY: all program build test bench sanitize demo install clean

all: program

# The program alone. A first configure from here leaves the tests and the
# benchmark's tools out, so that the program builds without GoogleTest;
# make test and make bench turn them on.
program:
	@scripts/install-deps demo
	@cmake --preset default $(if $(wildcard build/CMakeCache.txt),,-DBAUDSTAT_TESTS=OFF -DBAUDSTAT_BENCH=OFF) >/dev/null
	@cmake --build --preset default --target baudstat

demo: program
	@bash examples/run-demo.sh build/baudstat

# Everything: the program, every test program and the benchmark's tools.
build:
	@scripts/install-deps test
	@cmake --preset default -DBAUDSTAT_TESTS=ON -DBAUDSTAT_BENCH=ON >/dev/null
	@cmake --build --preset default

test: build
	@ctest --preset default

bench:
	@scripts/install-deps bench
	@cmake --preset default -DBAUDSTAT_BENCH=ON >/dev/null
	@cmake --build --preset default --target baudstat generate_board scan_chunks

sanitize:
	@scripts/install-deps test
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize
	@ctest --preset sanitize

# The program, stripped, and its manual page go to $(DESTDIR)$(PREFIX)/bin
# and $(DESTDIR)$(PREFIX)/share/man/man1, by the install rules of
# CMakeLists.txt.
PREFIX ?= /usr/local
install: program
	@DESTDIR="$(abspath $(DESTDIR))" cmake --install build --strip --prefix "$(abspath $(PREFIX))"

clean:
	rm -rf build build-sanitize
