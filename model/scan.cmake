# Photo decoding and the folder scan.
target_sources(pelorin_core PRIVATE
)
