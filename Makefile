# The two entry points of the README. Both install what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# The plain tests wait on the disk's syncs and on timers a good part of their time, so two at a
# time per core keep the processors busy: on two cores the suite takes 3.5 min instead of 5.7.
# Under the sanitizers the tests keep the processors busy on their own, and more of them at
# once only stretch the timed waits of the form tests.
TEST_JOBS ?= $(shell expr $(JOBS) \* 2)

.PHONY: deps configure build run test gallery bench sanitize clean

deps:
	bash scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/app/tavrel

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(TEST_JOBS)

# One picture of every form at its default size, on a small sample project, in build/gallery.
gallery: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target tavrel_gallery
	TAVREL_GALLERY_DIR=$(CURDIR)/$(BUILD_DIR)/gallery QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/tests/gallery/tavrel_gallery

# The whole suite built with the address and undefined-behaviour sanitizers, in a folder of
# its own; any finding fails the test that caused it.
SANITIZE_DIR ?= build-sanitize
sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DTAVREL_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	# The leak checker's record of dynamically allocated thread-local blocks (kept by catching
	# __tls_get_addr) now and then holds a bogus range under this glibc, and its scan of it
	# crashes the checker at exit (about one run in ten of a test); the blocks go unrecorded.
	cd $(SANITIZE_DIR) && \
	  ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

# Timings of the program against the bare engine; never part of the tests.
bench: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target tavrel_bench stock_list_bench main_list_bench project_load_bench startup_bench photo_slots_bench backup_bench shipment_correction_bench stock_movement_bench summary_bench stock_list_print_bench scan_bench document_bench barcode_bench old_data_import_bench stock_import_bench item_tag_print_bench exchange_bench shop_day_bench two_copies_bench item_history_bench
	$(BUILD_DIR)/bench/tavrel_bench $(BENCH_ARGS)
	$(BUILD_DIR)/bench/stock_list_bench --indexed-only $(BENCH_ROWS)
	$(BUILD_DIR)/bench/main_list_bench $(BENCH_ROWS)
	$(BUILD_DIR)/bench/main_list_bench --rows 10000
	$(BUILD_DIR)/bench/project_load_bench $(BENCH_ROWS)
	$(BUILD_DIR)/bench/project_load_bench --rows 10000
	$(BUILD_DIR)/bench/startup_bench
	$(BUILD_DIR)/bench/scan_bench
	$(BUILD_DIR)/bench/photo_slots_bench
	$(BUILD_DIR)/bench/backup_bench $(BENCH_ROWS)
	$(BUILD_DIR)/bench/shipment_correction_bench $(BENCH_ROWS)
	$(BUILD_DIR)/bench/stock_movement_bench $(BENCH_ROWS)
	$(BUILD_DIR)/bench/summary_bench $(BENCH_ROWS)
	$(BUILD_DIR)/bench/stock_list_print_bench
	$(BUILD_DIR)/bench/document_bench
	$(BUILD_DIR)/bench/barcode_bench $(BENCH_ROWS)
	$(BUILD_DIR)/bench/old_data_import_bench $(BENCH_ROWS)
	$(BUILD_DIR)/bench/stock_import_bench $(BENCH_ROWS)
	$(BUILD_DIR)/bench/item_tag_print_bench
	$(BUILD_DIR)/bench/exchange_bench
	$(BUILD_DIR)/bench/shop_day_bench
	$(BUILD_DIR)/bench/two_copies_bench
	$(BUILD_DIR)/bench/item_history_bench

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
