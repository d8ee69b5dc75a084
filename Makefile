# Thin wrapper over the CMake presets.
.PHONY: all build test sanitize demo clean

all: build

build:
	@cmake --preset default >/dev/null
	@cmake --build --preset default

test: build
	@ctest --preset default

sanitize:
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize
	@ctest --preset sanitize

# The program and its manual page go to $(DESTDIR)$(PREFIX)/bin and
# $(DESTDIR)$(PREFIX)/share/man/man1, by the install rules of CMakeLists.txt.
PREFIX ?= /usr/local
.PHONY: install
install: build
	@DESTDIR="$(abspath $(DESTDIR))" cmake --install build --prefix "$(abspath $(PREFIX))"

demo: build
	@bash examples/run-demo.sh build/baudstat

clean:
	rm -rf build build-sanitize
