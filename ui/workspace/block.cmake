target_sources(pelorin_ui PRIVATE
)
