# Most of a unit's compile is the headers every unit shares (the JSON library, GoogleTest,
# ranges), parsed and instantiated again per unit. Built sixteen units to a file, a cold build
# takes about a quarter of the processor time. Names private to a file must therefore be
# unique within its folder's target. -DCMAKE_UNITY_BUILD=OFF builds one unit at a time.
if(NOT DEFINED CMAKE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
endif()
if(NOT DEFINED CMAKE_UNITY_BUILD_BATCH_SIZE)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
endif()
