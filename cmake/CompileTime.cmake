# A cold build's time is mostly the test programs, and most of theirs is the optimiser on
# code that only checks (GoogleTest's and the JSON library's templates, many times over).
# They build at -O1; the code they test keeps the build's own level.
function(lumvik_test_program target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
endfunction()

# With line tables only (-g1, the test build), GCC still works out every variable's location
# at -O1 and above and then writes none of it: about a quarter of an optimised compile for
# nothing. The object code and the debug sections are the same without it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_FLAGS_RELWITHDEBINFO MATCHES "(^| )-g1( |$)")
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-fno-var-tracking>)
endif()
