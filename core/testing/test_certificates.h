#pragma once
// A certificate authority and a server certificate for 127.0.0.1 and localhost, made at
// test time with the openssl program, for test servers that speak real, verified HTTPS.

#include <filesystem>

namespace lumvik::testing {

struct TestCertificates {
  std::filesystem::path ca_file;    // the authority's certificate: what a client trusts
  std::filesystem::path cert_file;  // the server's certificate
  std::filesystem::path key_file;   // the server's private key
};

// Makes a new authority and a server certificate signed by it in `folder` (created when
// missing). Throws std::runtime_error when openssl fails.
TestCertificates make_test_certificates(const std::filesystem::path& folder);

}  // namespace lumvik::testing
