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

demo: build
	@bash examples/run-demo.sh build/baudstat

clean:
	rm -rf build build-sanitize
