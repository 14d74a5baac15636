# The two set-up commands (see README.md). Both install what is missing first.
.PHONY: play test build bench clean

play:
	bash scripts/play.sh

test:
	bash scripts/test.sh

build:
	bash scripts/install-deps.sh
	cmake --preset default >/dev/null
	cmake --build --preset default -j $$(nproc)

bench: build
	bash scripts/bench.sh

clean:
	rm -rf build
