# The two set-up commands (see README.md). Both install what is missing first.
.PHONY: play test build bench clean

play:
	bash scripts/play.sh

test:
	bash scripts/test.sh

build:
	bash scripts/build.sh

bench: build
	bash scripts/bench.sh

clean:
	rm -rf build
