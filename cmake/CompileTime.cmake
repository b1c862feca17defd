# A cold build's time is mostly the test programs, and most of theirs is the optimiser on
# code that only checks (GoogleTest's and the JSON library's templates, many times over).
# They build at -O1; the code they test keeps the build's own level.
function(lumvik_test_program target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
endfunction()
