# lld when it is there (Debian's lld package, which scripts/deps.sh installs): it links the
# big test programs several times faster than the default linker, and a rebuild after a
# small change is mostly linking.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" LUMVIK_HAS_LLD)
if(LUMVIK_HAS_LLD)
  add_link_options(-fuse-ld=lld)
endif()
