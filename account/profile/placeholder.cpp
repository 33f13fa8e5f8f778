// filled by the profile services
